// Counting the usages of a list table, and the sizes that follow from them.

#include <algorithm>
#include <numeric>

#include "blocks/dwisk/codetable/ListCodeTable.h"
#include "blocks/dwisk/codetable/SizeSum.h"
#include "zaro/db/Database.h"

namespace kav {

// Gives `Count` fresh counters for a new cover. The order matters: the counts are saved before the
// reset overwrites them, so that a rollback finds the values from before the change.
void ListCodeTable::ResetCounts(uint32_t start) {
    // A second cover of one change must not take the first one's counts for the saved ones.
    if (GetChange()) RollbackCounts();
    SaveCounts();
    elements.ResetUsages(start);
    std::ranges::fill(alphabetCounts, start);
}

void ListCodeTable::Count(const RowCodes& codes, int64_t weight) {
    const auto amount = static_cast<uint32_t>(weight);  // A negative one wraps, and so subtracts.
    for (const auto [position, numItems] : codes.elements) {
        // The sum is taken modulo 2^32: a weight of -2 becomes 4294967294, and a usage of 5 plus
        // that is 3.
        elements[position].usageCount += amount;
        // An ordered cover reports `numItems` as 0, so this total moves only under a greedy rule.
        elements[position].extraCount += amount * numItems;
    }
    for (const Item item : codes.items) alphabetCounts[item] += amount;
}

// Each row is covered once and weighs as much as its own `usageCount`. `codes` refers to the
// coverer's buffer, which the next row overwrites, so a `visit` that wants to keep them must copy
// them.
void ListCodeTable::CountAllRows(const std::function<void(uint32_t, const RowCodes&)>& visit) {
    ResetCounts(0);
    const size_t skipped = GetSkipped();
    for (uint32_t number = 0; number < db->GetNumRows(); ++number) {
        const ItemSet& row = db->GetRow(number);
        const RowCodes& codes = coverer->Cover(row, elements.GetSets(), skipped);
        Count(codes, row.usageCount);
        if (visit) visit(number, codes);
    }
}

void ListCodeTable::CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows) {
    CoverListedRows(stats, rows, {.withEscapeCode = stSpecialCode});
}

// The counts land in the table's own usages, not only in `stats`. With `startAtOne` an element
// that no listed row uses still has usage 1, and one used by two unweighted rows has 3.
void ListCodeTable::CoverListedRows(CoverStats& stats, std::span<const uint32_t> rows,
                                    MaskedCover how) {
    ResetCounts(how.startAtOne ? 1 : 0);
    // Built without a rule, so listed rows are covered in list order and without overlap, whatever
    // `coverRule` says.
    RowCoverer plain(dataType);
    for (const uint32_t number : rows) {
        const ItemSet& row = db->GetRow(number);
        Count(plain.Cover(row, elements.GetSets(), GetSkipped()),
              how.weighRows ? row.usageCount : 1);
    }
    // The total has to be complete before `SumSizes` runs, because every code length is taken over
    // it.
    stats = {.usgCountSum = SumUsages() + (how.withEscapeCode ? 1 : 0)};
    SumSizes(stats, 0, how.withEscapeCode);
}

uint64_t ListCodeTable::SumUsages() const {
    // The 64-bit start value makes the whole sum 64 bits wide, though each count has only 32.
    uint64_t sum = std::accumulate(alphabetCounts.begin(), alphabetCounts.end(), uint64_t{0});
    for (const ItemSetPtr& element : elements.GetSets()) sum += element->usageCount;
    return sum;
}

void ListCodeTable::Measure(CoverStats& stats) {
    stats.usgCountSum = SumUsages() + (stSpecialCode ? 1 : 0);
    FillSizes(stats);
}

void ListCodeTable::FillSizes(CoverStats& stats) { SumSizes(stats, laplace, stSpecialCode); }

void ListCodeTable::SumSizes(CoverStats& stats, uint32_t numCorrections,
                             bool withEscapeCode) const {
    SizeSum sum = BeginSizeSum(stats, numCorrections);
    for (const ItemSetPtr& element : elements.GetSets()) {
        sum.AddElement(element->usageCount, element->stdLength);
    }
    sum.AddItems(alphabetCounts, db->GetStdLengths());
    if (withEscapeCode) sum.AddEscapeCode();
}

// Works on a copy of the current record, so pricing the table with or without the escape code
// leaves `curStats` as it was.
double ListCodeTable::TableSize(bool withEscapeCode) const {
    CoverStats stats = curStats;
    SumSizes(stats, laplace, withEscapeCode);
    return stats.encCTSize;
}

// An unused item with an entry in `escapeLengths` costs that entry, and the row pays for the
// escape code once, however many items escape. Two such items with entries 5 and 7 add 12 plus one
// `CodeLength(1)`.
double ListCodeTable::RowLength(const ItemSet& row, std::span<const double> escapeLengths) {
    const RowCodes& codes = rowMeasurer->Cover(row, elements.GetSets(), GetSkipped());
    double length = 0;
    for (const auto& use : codes.elements) length += CodeLength(elements[use.position].usageCount);
    bool escaped = false;
    for (const Item item : codes.items) {
        // The row may come from elsewhere and hold items beyond this alphabet; they count as
        // unused.
        const uint32_t usage = item < alphabetCounts.size() ? alphabetCounts[item] : 0;
        const bool escapes = usage == 0 && stSpecialCode && item < escapeLengths.size();
        length += escapes ? escapeLengths[item] : CodeLength(usage);
        escaped |= escapes;
    }
    return escaped ? length + CodeLength(1) : length;
}

void ListCodeTable::EnableEscapeCode() {
    // The escape code counts as one use in the total. The exchange adds it on the first call only,
    // so a repeated call changes nothing.
    if (!std::exchange(stSpecialCode, true)) ++curStats.usgCountSum;
}

}  // namespace kav
