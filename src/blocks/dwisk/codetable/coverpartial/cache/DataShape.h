#pragma once

#include <algorithm>

#include "zaro/db/Database.h"

namespace kav {

/// Dense data is searched through bitmaps over all items, sparse data through lists per item.
enum class DataShape { Dense, Sparse };

/// Dense while a bit for every item in every row takes no more than a word per item that is there.
inline DataShape ShapeOf(const Database& db) {
    constexpr uint64_t kMaxBitsPerOccurrence = 64;
    uint64_t occurrences = 0;
    for (const ItemSetPtr& row : db.GetRows()) occurrences += row->GetLength();
    const uint64_t bits = uint64_t{db.GetNumRows()} * db.GetAlphabetSize();
    return bits <= occurrences * kMaxBitsPerOccurrence ? DataShape::Dense : DataShape::Sparse;
}

/// The item that the fewest rows hold. The database's occurrence lists are enabled.
inline Item RarestItem(const Database& db, std::span<const Item> items) {
    return std::ranges::min(items, {},
                            [&](Item item) { return db.GetOccurrenceList(item).size(); });
}

}  // namespace kav
