/*
 * Builds sample databases and lists of item sets, wraps the lists as collections in memory or
 * opens collections from the test's own directory, and turns sets into text for comparison. Random
 * data comes from the database's alphabet, so a test makes its database first and hands the same
 * one to the other helpers.
 */
#pragma once

#include <numeric>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {

using Texts = std::vector<std::string>;

/// A directory, a quiet console, and ways to make and look at collections.
class CollectionTest : public testing::Test {
protected:
    /// A database over the items below `numItems`, with unequal standard lengths.
    static std::unique_ptr<Database> Over(size_t numItems, ItemSetType type = ItemSetType::BM128) {
        Rows rows = RandomRows(1, 20, numItems);
        // The first row holds every item from 0 to numItems - 1, so no item is without an
        // occurrence.
        rows.front().resize(numItems);
        std::iota(rows.front().begin(), rows.front().end(), 0);
        return MakeDatabase(rows, type);
    }

    /// Sets that often tie: few supports and lengths, and long common beginnings.
    static ItemSetList RandomSets(const Database& db, size_t count, uint32_t seed = 1) {
        std::mt19937 random(seed);
        const Items common = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        ItemSetList sets;
        while (sets.size() < count) {
            Items items = RandomItems(random, db.GetAlphabetBound(), 0.03);
            // Takes the first 1, 5 or 9 common items; 9 is the whole list, so shortening it would
            // read past its end. They may repeat items already drawn and come after larger ones.
            items.insert(items.end(), common.begin(), common.begin() + 1 + random() % 3 * 4);
            const uint32_t support = 1 + random() % 12;
            sets.push_back(db.CreateItemSet(items, {.support = support, .numOccs = support / 2}));
        }
        return sets;
    }

    static ItemSetCollection::Ptr InMemory(const Database& db, ItemSetList sets) {
        auto collection = std::make_unique<ItemSetCollection>(&db);
        collection->SetDatabaseName("sample");
        collection->SetPatternType("all");
        collection->SetMinSupport(1);
        collection->SetMaxSetLength(db.GetAlphabetBound());
        collection->SetHasSeparateRowCounts(true);
        // The size is read before the list is moved away below.
        collection->SetNumItemSets(sets.size());
        collection->SetLoadedItemSets(std::move(sets));
        return collection;
    }

    // Equal texts mean equal items, support and numOccs; other counts are not shown.
    static std::string Text(const ItemSet& set) {
        return Format("%s (%d,%d)", set.ToString(), set.support, set.numOccs);
    }

    /// One pass over the collection.
    static Texts Drain(ItemSetCollection& collection) {
        Texts texts;
        // Stops at the announced count, not at an end marker, so the collection must deliver that
        // many sets.
        while (texts.size() < collection.GetNumItemSets()) {
            texts.push_back(Text(*collection.GetNextItemSet()));
        }
        return texts;
    }

    ItemSetCollection::Ptr Open(const std::string& name, const Database& db,
                                bool loadAll = false) const {
        return ItemSetCollection::OpenItemSetCollection(name, dir.Path(), db, loadAll);
    }

    TempDir dir;
    // Lasts as long as the fixture object, which googletest builds anew for each test.
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
};

}  // namespace kav::test
