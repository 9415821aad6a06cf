#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "support/SampleData.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {

/// Per set of ascending items, its support and its number of rows.
using Patterns = std::map<Items, std::pair<uint32_t, uint32_t>>;

/// Every frequent set, by trying each item behind each frequent set on the rows themselves.
inline Patterns FrequentSets(const Database& db, uint32_t minSupport, size_t maxLength = SIZE_MAX) {
    Patterns patterns;
    const std::function<void(Items, const ItemSetList&)> extend = [&](Items set, auto& rows) {
        const size_t first = set.empty() ? 0 : set.back() + 1;
        set.push_back(0);
        for (size_t item = first; item < db.GetAlphabetBound() && set.size() <= maxLength; ++item) {
            set.back() = item;
            ItemSetList holders;
            uint32_t support = 0;
            for (const ItemSetPtr& row : rows) {
                if (!row->IsItemInSet(item)) continue;
                holders.push_back(row);
                support += row->usageCount;
            }
            if (support < minSupport) continue;
            patterns[set] = {support, holders.size()};
            extend(set, holders);
        }
    };
    extend({}, db.GetRows());
    return patterns;
}

/// Those of the frequent sets that have no superset of the same support.
inline Patterns ClosedSets(const Patterns& frequent) {
    Patterns closed = frequent;
    for (const auto& [set, counts] : frequent) {
        for (size_t i = 0; i < set.size() && set.size() > 1; ++i) {
            Items subset = set;
            subset.erase(subset.begin() + i);
            if (frequent.at(subset).first == counts.first) closed.erase(subset);
        }
    }
    return closed;
}

/// Takes all sets out of a collection; none may come twice.
inline Patterns TakePatterns(ItemSetCollection& collection) {
    Patterns patterns;
    for (uint64_t i = 0; i < collection.GetNumItemSets(); ++i) {
        const ItemSetPtr set = collection.GetNextItemSet();
        EXPECT_TRUE(patterns.insert({set->GetValues(), {set->support, set->numOccs}}).second);
    }
    return patterns;
}

struct MiningCase {
    std::string name;
    Rows rows;
    uint32_t minSupport;
    ItemSetType type = ItemSetType::BM128;
};

/// The databases that every miner is held against: degenerate ones, and seeded random ones with
/// few and with many frequent items, with and without items that are in every row.
inline std::vector<MiningCase> MiningCases() {
    std::vector<MiningCase> cases = {
        {"no rows", {}, 1},
        {"empty rows", {{}, {}}, 1},
        {"nothing frequent", {{0, 1}, {1, 2}}, 3},
        {"one frequent item", {{0, 1}, {1, 2}, {}}, 2},
        {"one row", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, 1},
        {"identical rows", {{0, 5, 127}, {0, 5, 127}, {0, 5, 127}}, 2},
        {"nested rows", {{0, 1}, {0, 1}, {0}}, 1},
        {"largest item", {{7, 65535}, {7, 300, 65535}, {300}}, 1, ItemSetType::Uint16},
    };
    const struct {
        size_t numItems;
        double density;
        uint32_t minSupport;
    } shapes[] = {{6, 0.5, 1}, {11, 0.4, 1}, {16, 0.35, 4}, {70, 0.05, 3}};
    for (uint32_t seed = 0; seed < 24; ++seed) {
        const auto& shape = shapes[seed % 4];
        Rows rows = RandomRows(seed, 50, shape.numItems, shape.density);
        if (seed / 4 % 2 == 1) {
            for (Items& row : rows) row.push_back(shape.numItems + 1);
        }
        cases.push_back({"seed " + std::to_string(seed), std::move(rows),
                         shape.minSupport + seed / 8, kAllTypes[seed % 3]});
    }
    return cases;
}

}  // namespace kav::test
