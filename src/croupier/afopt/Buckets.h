#pragma once

#include <array>
#include <span>

#include "croupier/afopt/PatternReporter.h"

namespace kav::Afopt {

/// Counts every combination of the most frequent items of a level, which then need no trees.
/// `Reset` starts a level, `Add` takes its rows, and `bucket_count` ends it.
class Buckets {
public:
    static constexpr size_t kMaxItems = 10;

    /// Takes on the last `kMaxItems` of the ranking, which it borrows.
    void Reset(std::span<const ITEM_COUNTER> ranking);

    std::span<const ITEM_COUNTER> GetItems() const { return mItems; }
    /// The ranks below this one are not in the buckets.
    Rank GetFirstRank() const { return mFirstRank; }
    /// The item's bit in a mask; 0 when it is not in the buckets.
    uint32_t BitOf(Rank rank) const { return rank < mFirstRank ? 0 : 1u << (rank - mFirstRank); }

    /// Rows that hold exactly the items of the mask.
    void Add(uint32_t mask, Counts counts) { mCounts[mask] += counts; }
    /// Rows that turn out to hold more. Those without any item need not have been added.
    void Move(uint32_t from, uint32_t to, Counts counts) {
        mCounts[from] -= counts;
        mCounts[to] += counts;
    }

    /// Reports the frequent combinations in ascending order of their masks.
    void bucket_count(uint32_t minSupport, PatternReporter& reporter);

private:
    void SumOverSupersets();

    std::span<const ITEM_COUNTER> mItems;
    Rank mFirstRank = 0;
    std::array<Counts, size_t{1} << kMaxItems> mCounts;
};

}  // namespace kav::Afopt
