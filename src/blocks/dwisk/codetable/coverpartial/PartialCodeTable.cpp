/*
 * Covers a database in full once and after that works out only what a pending change does to the
 * rows it can reach. `CoverDB` leads to `Cover`, which picks one of the two ways and then measures
 * the counts. `CoverChange` leaves the altered rows in `changedRows`, and `KeepChange` goes over
 * just those to move their usage rows, so it relies on the change having been covered before.
 */
#include "blocks/dwisk/codetable/coverpartial/PartialCodeTable.h"

#include "qtils/LogFile.h"
#include "zaro/db/Database.h"

namespace kav {

void PartialCodeTable::UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                                    uint32_t maxSetLength, uint32_t minSupport) {
    ListCodeTable::UseThisStuff(database, type, init, maxSetLength, minSupport);
    SetDatabase(database);
}

void PartialCodeTable::SetDatabase(Database& database) {
    ListCodeTable::SetDatabase(database);
    // Occurrences belong to the previous database. Empty lists make `RowsToRecover` determine them
    // again when they are first needed.
    for (const ItemSetPtr& element : elements.GetSets()) element->SetDBOccurrence({});
    if (KeepsUsageRows()) mUsageRows.emplace(database);
}

void PartialCodeTable::CoverDB(CoverStats& stats) {
    db->HasBinSizes() ? CoverBinnedDB(stats) : CoverNoBinsDB(stats);
}

Failure PartialCodeTable::BinsRefusal() {
    return NotImplemented("CoverBinnedDB", "this code table needs a database without bins");
}

void PartialCodeTable::Cover(CoverStats& stats) {
    GetChange() ? CoverChange() : CoverEverything();
    // A change that alters no row never saves the counts, and then the current statistics still
    // hold.
    if (countsSaved) {
        Measure(stats);
    } else {
        stats = curStats;
    }
}

void PartialCodeTable::CoverEverything() {
    if (!mUsageRows) return CountAllRows();
    mUsageRows->Clear(elements);
    CountAllRows([this](uint32_t row, const RowCodes& codes) { mUsageRows->Start(row, codes); });
    mUsageRows->Apply(elements);
}

// Each row is covered up to the changed element and then finished twice, with and without it. A
// null fork means that the row's cover stays the same, so `visit` does not see that row.
template <class Visitor>
void PartialCodeTable::Recover(const RowList& rows, Visitor visit) {
    const size_t position = elements.Find(*GetChange().element);
    for (const uint32_t row : rows) {
        const auto [cover, numPassed] = Resume(row, position);
        const CoverFork* fork = coverer->Fork(cover, elements.GetSets(), numPassed, position);
        if (!fork) continue;
        // A deletion starts from the cover with the element, an addition from the one without it;
        // swapped, the counts would move the wrong way.
        deletion ? visit(row, fork->with, fork->without) : visit(row, fork->without, fork->with);
    }
}

void PartialCodeTable::CoverChange() {
    RollbackCounts();  // In case this change was covered before.
    changedRows.clear();
    Recover(RowsToRecover(), [this](uint32_t row, const RowCodes& before, const RowCodes& after) {
        if (!countsSaved) SaveCounts();
        changedRows.push_back(row);
        // A row with a usage count of 3 takes 3 from each code of its old cover and gives 3 to
        // each of its new one, so a code in both ends up unchanged.
        const int64_t weight = db->GetRow(row).usageCount;
        Count(before, -weight);
        Count(after, weight);
    });
}

const RowList& PartialCodeTable::RowsToRecover() {
    ItemSet& element = *GetChange().element;
    // Deleting an element can alter only the rows that use it, which are often fewer than those
    // that contain it.
    if (deletion && mUsageRows) return element.GetUsages();
    // An element that was loaded from a file does not know its rows yet.
    if (element.GetOccs().empty()) db->DetermineOccurrences(element, false);
    return element.GetOccs();
}

PartialCodeTable::Resumption PartialCodeTable::Resume(uint32_t row, size_t /*position*/) {
    return {coverer->Start(db->GetRow(row)), 0};
}

void PartialCodeTable::KeepChange() {
    if (!mUsageRows) return;
    Recover(changedRows, [this](uint32_t row, const RowCodes& before, const RowCodes& after) {
        mUsageRows->Stop(row, before);
        mUsageRows->Start(row, after);
    });
    // The moves are noted by position, so they have to take effect while the elements still stand
    // where `Recover` found them.
    mUsageRows->Apply(elements);
}

const RowList& PartialCodeTable::GetAlphabetUsage(Item item) const {
    return mUsageRows ? mUsageRows->OfItem(item) : ListCodeTable::GetAlphabetUsage(item);
}

void PartialCodeTable::UpdateCTLog() {
    if (!ctLog) return;
    // "0" stands for a table without a pending change.
    if (!GetChange()) return ctLog->Write("0\n");
    ctLog->Print("%s %s\n", deletion ? "-" : "+", GetChange().element->ToCodeTableString());
}

}  // namespace kav
