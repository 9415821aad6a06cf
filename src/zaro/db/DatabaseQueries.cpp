/*
 * Finds the rows that hold an item set and keeps the lists of rows per item that speed this up.
 * ForEachRowWith is the loop behind GetSupport and DetermineOccurrences: with the lists on, it
 * tests the rows of the set's rarest item, otherwise it tests every row. EnableFastDBOccurences
 * switches the lists on. They store row numbers, so RefreshOccurrenceLists has to run after any
 * change to the rows or their order.
 */
#include "zaro/db/Database.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {
namespace {

/// The shortest row list among those of the items, of which there is at least one.
template <class Items>
std::span<const uint32_t> RowsOfRarest(const Items& items, const std::vector<RowList>& lists) {
    // An item without a list is in no row, so neither is the set. Checking the last item, the
    // largest, covers the lookups of the others too.
    if (items.Last() >= lists.size()) return {};
    std::span<const uint32_t> rarest = lists[items.Last()];
    items.ForEach([&](Item item) {
        if (lists[item].size() < rarest.size()) rarest = lists[item];
    });
    return rarest;
}

}  // namespace

/// Calls `visit(row, binCount)` for the rows that hold the set, ascending.
template <class Visitor>
void Database::ForEachRowWith(const ItemSet& set, Visitor visit) const {
    // The rows are read in the form of the set's type, so the set has to be of the same type as
    // the rows.
    VisitType(set.GetType(), [&]<ItemSetType T>(TypeTag<T>) {
        const ItemView<T> items = ItemsOf<T>(set);
        const auto test = [&](uint32_t row) {
            if (ItemsOf<T>(*rows[row]).CanCover(items)) visit(row, rows[row]->usageCount);
        };
        // An empty set has no rarest item, so it takes the full scan, where every row holds it.
        if (fastDbOccurrences && !items.IsEmpty()) {
            // Whatever row holds the set is in the list of each of its items, so the shortest list
            // misses none and needs the fewest tests. The test is still needed for the other
            // items.
            for (const uint32_t row : RowsOfRarest(items, occurrenceLists)) test(row);
        } else {
            for (uint32_t row = 0; row < GetNumRows(); ++row) test(row);
        }
    });
}

void Database::CalcSupport(ItemSet& set) const { set.support = GetSupport(set, &set.numOccs); }

// Support counts transactions and numRows counts rows: two holders with bin counts 3 and 2 give 5
// and 2.
uint32_t Database::GetSupport(const ItemSet& set, uint32_t* numRows) const {
    uint32_t support = 0;
    uint32_t holders = 0;
    ForEachRowWith(set, [&](uint32_t, uint32_t binCount) {
        support += binCount;
        ++holders;
    });
    if (numRows != nullptr) *numRows = holders;
    return support;
}

bool Database::IsItemSetInDatabase(const ItemSet& set) const {
    return std::ranges::any_of(rows, [&](const ItemSetPtr& row) { return row->IsSubset(set); });
}

void Database::DetermineOccurrences(ItemSet& set, bool recount) const {
    RowList holders;
    // A candidate mostly comes with the right number, or with a support that bounds it.
    holders.reserve(std::min(set.numOccs > 0 ? set.numOccs : set.support, GetNumRows()));
    uint32_t support = 0;
    ForEachRowWith(set, [&](uint32_t row, uint32_t binCount) {
        holders.push_back(row);
        support += binCount;
    });
    // Without a recount the set keeps the support it came with, while its occurrences are replaced
    // all the same.
    if (recount) set.support = support;
    set.SetDBOccurrence(std::move(holders));
}

void Database::EnableFastDBOccurences() {
    if (fastDbOccurrences) return;
    // The lists take their number and sizes from alphabetNumRows; without it, items in the rows
    // would have no list to go in.
    if (alphabetNumRows.empty() && numItems > 0) {
        throw OperationFailure("EnableFastDBOccurences",
                               "no number of rows per alphabet element available\n");
    }
    fastDbOccurrences = true;
    RefreshOccurrenceLists();
}

void Database::RefreshOccurrenceLists() {
    if (!fastDbOccurrences) return;
    occurrenceLists.resize(alphabetNumRows.size());
    for (size_t item = 0; item < occurrenceLists.size(); ++item) {
        // Clearing keeps the memory of a list, so repeated refreshes can reuse it.
        occurrenceLists[item].clear();
        occurrenceLists[item].reserve(alphabetNumRows[item]);
    }
    std::vector<Item> items;
    // Rows are visited in ascending order, which leaves each list sorted, as ForEachRowWith
    // promises its visitors.
    for (uint32_t row = 0; row < GetNumRows(); ++row) {
        rows[row]->GetValuesIn(items);
        for (const Item item : items) occurrenceLists[item].push_back(row);
    }
}

}  // namespace kav
