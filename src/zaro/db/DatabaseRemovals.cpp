/*
 * Takes items or transactions out of the database and brings the counts up to date. Apart from
 * RemoveDoubleItems, each removal edits or selects rows and then reaches RecountAfterRemoval. That
 * recounts over the existing alphabet, so an item that has gone from all rows stays known with
 * count 0.
 */
#include <cmath>

#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {

// A row loses the items only if it holds the whole set: for {1, 2}, row {1, 2, 3} becomes {3} and
// row {1, 3} stays. Rows that become empty are kept.
void Database::RemoveFromDatabase(const ItemSet& set) {
    // The set may be one of the rows.
    const ItemSetPtr removed = set.CloneLight();
    for (const ItemSetPtr& row : rows) {
        if (row->IsSubset(*removed)) row->Remove(*removed);
    }
    // Needed because a recount raises maxSetLength but never lowers it.
    DetermineMaxSetLength();
    RecountAfterRemoval();
}

void Database::RemoveItems(std::span<const Item> items) {
    // A table by item makes the test for each row item constant in time. Given items must be below
    // kMaxAlphabetSize, and duplicates among them do no harm.
    std::vector<bool> removed(kMaxAlphabetSize);
    for (const Item item : items) removed[item] = true;
    std::vector<Item> rowItems;
    for (const ItemSetPtr& row : rows) {
        // The items are copied out first, so that removing from the row does not disturb the loop
        // over them.
        row->GetValuesIn(rowItems);
        for (const Item item : rowItems) {
            if (removed[item]) row->RemoveItemFromSet(item);
        }
    }
    // Empty rows are dropped, including any that were empty before, so the number of transactions
    // can fall.
    SelectRows(FindRows([&](uint32_t row) { return rows[row]->GetLength() > 0; }));
    RecountAfterRemoval();
}

void Database::RemoveItems(const ItemSet& items) { RemoveItems(items.GetValues()); }

void Database::RemoveFrequentItems(float fraction) {
    // Rounded up: a fraction of 0.5 of 5 transactions gives 3, and items with a count of 3 or more
    // go. Fraction 0 removes every item.
    const double threshold = std::ceil(static_cast<float>(numTransactions) * fraction);
    std::vector<Item> frequent;
    for (const auto& [item, count] : alphabet) {
        if (count >= threshold) frequent.push_back(item);
    }
    // Kept out of the loop above, since the removal replaces the alphabet that the loop walks
    // through.
    RemoveItems(frequent);
}

void Database::RemoveTransactionsLongerThan(uint32_t length) {
    PrintAbove(0, " * Removing transactions longer than %d items:\t\tworking on it...", length);
    SelectRows(FindRows([&](uint32_t row) { return rows[row]->GetLength() <= length; }));
    DetermineMaxSetLength();
    RecountAfterRemoval();
    PrintAbove(0, "\r * Removing transactions longer than %d items:\t\tdone\t\t\t\t\n\n", length);
}

void Database::RemoveDoubleItems() {
    // A bitmap cannot hold an item twice. The check also makes the cast to Uint16ItemSet below
    // valid.
    if (dataType != ItemSetType::Uint16) {
        PrintAbove(0, "\r * Removing double items:\t\tnot needed with bitmask\t\t\n\n");
        return;
    }
    PrintAbove(0, " * Removing double items:\t\tworking on it...");
    for (const ItemSetPtr& row : rows) static_cast<Uint16ItemSet&>(*row).RemoveDoubleItems();
    PrintAbove(0, "\r * Removing double items:\t\tdone\t\t\t\t\n\n");
}

void Database::RemoveDuplicateTransactions() {
    PrintAbove(0, " * Removing duplicate transactions:\t\tworking on it...");
    // Binning leaves one row for each distinct pair of items and class label, so equal rows with
    // different labels both survive. Setting the counts to 1 then discards the duplicates.
    Bin();
    for (const ItemSetPtr& row : rows) row->usageCount = 1;
    hasBinSizes = false;
    mStoresRowCounts = false;
    RecountAfterRemoval();
    PrintAbove(0, "\r * Removing duplicate transactions:\t\tdone\t\t\t\t\n\n");
}

void Database::RecountAfterRemoval() {
    // The lengths are computed from the counts, so counting comes first.
    CountAlphabet();
    ComputeStdLengths();
}

}  // namespace kav
