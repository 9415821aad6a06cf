#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav::Afopt {

/// An item's place among the frequent items of one level, from the least frequent up.
using Rank = uint16_t;
inline constexpr Rank kNoRank = 0xFFFF;
inline constexpr size_t kMaxRankedItems = 32767;

/// Some rows: their total weight, and how many they are. Those two differ only in binned data.
struct Counts {
    uint32_t support = 0;
    uint32_t rows = 0;
    uint32_t fingerprint = 0;  ///< The sum of a hash of each row's number.

    void operator+=(Counts other) {
        support += other.support;
        rows += other.rows;
        fingerprint += other.fingerprint;
    }
    void operator-=(Counts other) {
        support -= other.support;
        rows -= other.rows;
        fingerprint -= other.fingerprint;
    }
};

/// A frequent item of the database, or of a conditional database.
struct ITEM_COUNTER {
    Item item = 0;
    Rank parentRank = 0;  ///< In the enclosing ranking; at the first level, the item itself.
    Counts counts;
};

/// Ascending by support. Equal ones keep their enclosing order, so that runs repeat.
inline bool comp_item_freq_asc(const ITEM_COUNTER& a, const ITEM_COUNTER& b) {
    return std::tie(a.counts.support, a.parentRank) < std::tie(b.counts.support, b.parentRank);
}

/// Frequent items, indexed by rank.
using Ranking = std::vector<ITEM_COUNTER>;

}  // namespace kav::Afopt
