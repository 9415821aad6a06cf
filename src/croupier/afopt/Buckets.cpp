/*
 * Counts item combinations in an array indexed by bit mask. Rows are first entered under their
 * exact mask; `bucket_count` then turns these into supports in place, so it can run only once per
 * `Reset`.
 */
#include "croupier/afopt/Buckets.h"

namespace kav::Afopt {

void Buckets::Reset(std::span<const ITEM_COUNTER> ranking) {
    mItems = ranking.last(std::min(ranking.size(), kMaxItems));
    mFirstRank = ranking.size() - mItems.size();
    std::fill_n(mCounts.begin(), size_t{1} << mItems.size(), Counts{});
}

// Takes one item at a time and adds the buckets that have it to those that lack it. With two
// items, bucket 1 becomes 1 + 3, and bucket 0 the sum of all four.
void Buckets::SumOverSupersets() {
    const size_t size = size_t{1} << mItems.size();
    for (size_t bit = 1; bit < size; bit *= 2) {
        for (size_t block = 0; block < size; block += 2 * bit) {
            for (size_t i = block; i < block + bit; ++i) mCounts[i] += mCounts[i + bit];
        }
    }
}

void Buckets::bucket_count(uint32_t minSupport, PatternReporter& reporter) {
    SumOverSupersets();
    const uint32_t size = 1u << mItems.size();
    for (uint32_t mask = 1; mask < size;) {
        if (mCounts[mask].support >= minSupport) {
            reporter.OutputCombination(mItems, mask, mCounts[mask]);
            ++mask;
        } else {
            // If mask 4 is infrequent, the next is 8, which skips 5, 6 and 7.
            mask += mask & -mask;  // The masks in between only add items to this one.
        }
    }
}

}  // namespace kav::Afopt
