#pragma once

#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "zaro/db/Database.h"

namespace kav {

inline void PrintTo(ItemSetType type, std::ostream* out) { *out << ItemSet::TypeToString(type); }

}  // namespace kav

namespace kav::test {

using Items = std::vector<Item>;
using Rows = std::vector<Items>;

inline constexpr ItemSetType kAllTypes[] = {ItemSetType::Uint16, ItemSetType::BAI32,
                                            ItemSetType::BM128};

/// Ascending items below `numItems`, each present with the given chance.
inline Items RandomItems(std::mt19937& random, size_t numItems, double density) {
    Items items;
    for (size_t item = 0; item < numItems; ++item) {
        if (random() < density * std::mt19937::max()) items.push_back(static_cast<Item>(item));
    }
    return items;
}

/// Rows with something to find: each is a few of some recurring patterns, and noise. Some rows
/// repeat and some may be empty.
inline Rows RandomRows(uint32_t seed, size_t numRows, size_t numItems, double density = 0.3) {
    std::mt19937 random(seed);
    Rows patterns(6);
    for (Items& pattern : patterns) pattern = RandomItems(random, numItems, density / 2);
    Rows rows(numRows);
    for (Items& row : rows) {
        row = RandomItems(random, numItems, density / 4);
        for (const Items& pattern : patterns) {
            if (random() % 3 == 0) row.insert(row.end(), pattern.begin(), pattern.end());
        }
        row = ItemSet::Create(ItemSetType::Uint16, row, 0)->GetValues();
        if (&row != &rows.front() && random() % 5 == 0) row = *(&row - 1);
    }
    return rows;
}

/// A database named "sample" that is ready to be mined or covered.
inline std::unique_ptr<Database> MakeDatabase(const Rows& rows,
                                              ItemSetType type = ItemSetType::BM128,
                                              bool binned = false) {
    size_t bound = 0;
    for (const Items& row : rows) {
        for (const Item item : row) bound = std::max<size_t>(bound, item + 1);
    }
    ItemSetList sets;
    for (const Items& row : rows) {
        sets.push_back(ItemSet::Create(type, row, bound, {.usageCount = 1, .support = 1}));
    }
    auto db = std::make_unique<Database>(type, std::move(sets));
    db->SetName("sample");
    db->ComputeEssentials();
    db->FillAlphabetGaps();
    if (binned) db->Bin();
    return db;
}

}  // namespace kav::test
