/*
 * Builds and copies databases, picks and reorders their rows, and keeps the totals of transactions
 * and items. New rows enter through `SetRows`, which decides how much has to be counted again. The
 * `ItemSet` and `CoverSet` functions at the end take what they need from a database and hand it to
 * other overloads or back to the database.
 */
#include "zaro/db/Database.h"

#include <limits>
#include <utility>

#include "qtils/Format.h"
#include "zaro/itemstructs/CoverSet.h"

namespace kav {

Database::Database(ItemSetType type, ItemSetList rows, bool hasBinSizes) {
    SetRows(type, std::move(rows), hasBinSizes);
}

// Rows and columns are cloned, so editing the copy leaves the source alone. The occurrence lists
// can be copied as they are, since they hold row numbers and the clones keep their order.
Database::Database(const Database& other)
    : rows(CloneAll(other.rows)),
      dataType(other.dataType),
      numTransactions(other.numTransactions),
      numItems(other.numItems),
      maxSetLength(other.maxSetLength),
      hasBinSizes(other.hasBinSizes),
      hasTransactionIds(other.hasTransactionIds),
      name(other.name),
      alphabet(other.alphabet),
      alphabetNumRows(other.alphabetNumRows),
      occurrenceLists(other.occurrenceLists),
      fastDbOccurrences(other.fastDbOccurrences),
      stdLengths(other.stdLengths),
      stdLaplace(other.stdLaplace),
      stdDbSize(other.stdDbSize),
      stdCtSize(other.stdCtSize),
      itemTranslator(other.itemTranslator),
      columnDefinition(CloneAll(other.columnDefinition)),
      classDefinition(other.classDefinition),
      mStoresRowCounts(other.mStoresRowCounts) {}

// Constructs a `Database` whatever the object's real type is, which is why labels of a derived
// class stay behind.
std::unique_ptr<Database> Database::Clone() const { return std::make_unique<Database>(*this); }

void Database::SetRows(ItemSetType type, ItemSetList newRows, bool binned) {
    dataType = type;
    rows = std::move(newRows);
    hasBinSizes = binned;
    // Without an alphabet, as during construction, there are no per-item counts to renew and the
    // totals are enough.
    if (alphabet.empty()) {
        CountTotals();
    } else {
        Recount();
    }
}

void Database::SetItemTranslator(std::optional<ItemTranslator> translator) {
    itemTranslator = std::move(translator);
}

void Database::SwapRows(uint32_t a, uint32_t b) {
    std::swap(rows[a], rows[b]);
    // The lists name rows by number, so after a swap they would point at the wrong rows.
    RefreshOccurrenceLists();
}

void Database::SelectRows(const RowList& sources) {
    ItemSetList selected;
    selected.reserve(sources.size());
    std::vector<bool> taken(rows.size());
    for (const uint32_t source : sources) {
        // Only the first use of a row takes the existing set. With sources {2, 0, 2} the last row
        // is a clone; otherwise rows 0 and 2 would be one set, and an edit to either would change
        // both.
        selected.push_back(taken[source] ? rows[source]->Clone() : rows[source]);
        taken[source] = true;
    }
    rows = std::move(selected);
}

RowList Database::FindRows(const std::function<bool(uint32_t)>& test) const {
    RowList found;
    for (uint32_t row = 0; row < GetNumRows(); ++row) {
        if (test(row)) found.push_back(row);
    }
    return found;
}

ItemSetList Database::CloneRows(const RowList& numbers) const {
    ItemSetList clones;
    clones.reserve(numbers.size());
    for (const uint32_t row : numbers) clones.push_back(rows[row]->Clone());
    return clones;
}

void Database::CountTotals() {
    uint64_t transactions = 0;
    numItems = 0;
    for (const ItemSetPtr& row : rows) {
        transactions += row->usageCount;
        // Widened before multiplying, so that a large bin count times the row length does not wrap
        // at 32 bits. Bin counts 3 and 2 with lengths 4 and 5 give 5 transactions and 22 items.
        numItems += uint64_t{row->usageCount} * row->GetLength();
    }
    numTransactions = CheckedTransactions(transactions);
}

// The sum arrives in 64 bits so that an excess is seen instead of wrapping: 4294967295 passes, one
// more throws.
uint32_t Database::CheckedTransactions(uint64_t count) {
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    if (count > kMost) {
        throw Failure(Format("A database holds at most %u transactions, not %lu.", kMost, count));
    }
    return static_cast<uint32_t>(count);
}

// Depends on the database's type, alphabet bound and longest row, not on one particular set.
uint32_t ItemSet::MemUsage(const Database& db) {
    return MemUsage(db.GetDataType(), db.GetAlphabetBound(), db.GetMaxSetLength());
}

void ItemSet::DetermineDBOccurence(const Database& db, bool recount) {
    db.DetermineOccurrences(*this, recount);
}

std::unique_ptr<CoverSet> CoverSet::Create(const Database& db, const ItemSet* row,
                                           uint32_t numIPoints) {
    return Create(db.GetDataType(), row, numIPoints);
}

}  // namespace kav
