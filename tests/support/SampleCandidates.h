#pragma once

#include <algorithm>
#include <random>
#include <set>

#include "support/SampleData.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {

/// Random parts of the rows, the frequent ones first.
inline Rows MakeCandidates(const Rows& rows, const Database& db) {
    std::mt19937 random(1);
    std::set<Items> parts;
    for (Items part : rows) {
        for (; !part.empty(); part.erase(part.begin() + random() % part.size())) parts.insert(part);
    }
    Rows candidates(parts.begin(), parts.end());
    std::ranges::stable_sort(candidates, std::greater(), [&](const Items& items) {
        return db.GetSupport(*db.CreateItemSet(items));
    });
    return candidates;
}

/// A collection in memory of the candidates, in their order, with their supports.
inline ItemSetCollection::Ptr MakeCollection(const Rows& candidates, const Database& db) {
    ItemSetList sets;
    for (const Items& items : candidates) {
        sets.push_back(db.CreateItemSet(items));
        db.CalcSupport(*sets.back());
        db.CalcStdLength(*sets.back());
    }
    auto collection = std::make_unique<ItemSetCollection>(&db);
    collection->SetNumItemSets(sets.size());
    collection->SetMinSupport(1);
    collection->SetLoadedItemSets(std::move(sets));
    return collection;
}

}  // namespace kav::test
