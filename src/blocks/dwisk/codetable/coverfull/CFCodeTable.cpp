/*
 * Recounts the whole database for every cover and adds to the base table a record of deletions
 * that can be undone after their commit. `Del` notes whether a deletion is to be recorded,
 * `CommitLastDel` stores it, and `RollbackAllDels` puts the stored ones back. A flag tells whether
 * anything was deleted while a candidate was pending, which changes how that candidate is measured
 * and rolled back.
 */
#include "blocks/dwisk/codetable/coverfull/CFCodeTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qtils/Format.h"

namespace kav {

std::unique_ptr<CodeTable> CFCodeTable::Clone() const {
    return std::make_unique<CFCodeTable>(*this);
}

void CFCodeTable::Del(const ItemSet& element, Deletion how) {
    mRecordDeletion = how == Deletion::Recorded;
    if (addition) mPrunedSinceAdd = true;
    ListCodeTable::Del(element, how);
}

void CFCodeTable::CoverDB(CoverStats& stats) {
    // Comes first because the test below reads the usage that this cover gives the candidate.
    CountAllRows();
    // The starting sizes need not be those of a cover, and that difference is no candidate's merit.
    if (addition && !mPrunedSinceAdd && addition.element->usageCount == 0) {
        stats = prevStats;
    } else {
        Measure(stats);
    }
}

void CFCodeTable::CommitAdd(bool updateLog) {
    mPrunedSinceAdd = false;
    ListCodeTable::CommitAdd(updateLog);
}

void CFCodeTable::CommitLastDel(bool /*updateLog*/) {
    // The position and the element are read while the deletion is still pending, before the base
    // class commits it.
    if (deletion && mRecordDeletion) keptDeletions.push_back({GetSkipped(), deletion.element});
    ListCodeTable::CommitLastDel(false);
}

// Goes from newest to oldest, because each position was valid in the list as it stood then. From
// A, B, C, deleting B and then C records position 1 twice; inserting C first and then B restores
// the order, while the reverse gives A, C, B.
void CFCodeTable::RollbackAllDels() {
    for (; !keptDeletions.empty(); keptDeletions.pop_back()) {
        elements.Insert(keptDeletions.back().position, keptDeletions.back().set);
        ++numSets;
    }
}

void CFCodeTable::RollbackAdd() {
    ListCodeTable::RollbackAdd();
    if (!std::exchange(mPrunedSinceAdd, false)) return;
    // The covers of the deletions have overwritten the usages saved before the candidate.
    CountAllRows();
    ListCodeTable::CommitAdd(false);
}

double CFCodeTable::CalcCodeTableSize() {
    curStats.encCTSize = TableSize(false);
    curStats.size = curStats.encDbSize + curStats.encCTSize;
    return curStats.encCTSize;
}

void CFCodeTable::CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows) {
    CoverMaskedDB(stats, rows, false);
}

// Unlike the base version, this weighs each row by its `usageCount` and leaves the escape code
// out.
void CFCodeTable::CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows,
                                bool startAtOne) {
    CoverListedRows(stats, rows, {.weighRows = true, .startAtOne = startAtOne});
}

std::vector<uint32_t> CFCodeTable::GetElementUsages() const {
    std::vector<uint32_t> usages;
    for (const Code& code : GetCodes()) usages.push_back(code.usage);
    return usages;
}

// Rounds up and keeps every usage at 1 or more, so the new sum can exceed `total`: usages 5, 3 and
// 0 scaled to 4 become 3, 2 and 1, which is 6.
void CFCodeTable::NormalizeUsageCounts(uint64_t total) {
    const double factor = static_cast<double>(total) / std::max<uint64_t>(curStats.usgCountSum, 1);
    uint64_t sum = 0;
    const auto rescale = [&](uint32_t& usage) {
        const double scaled = std::max(std::ceil(usage * factor), 1.0);
        // Checked before the cast, which is undefined for a value out of range.
        if (scaled > std::numeric_limits<uint32_t>::max()) {
            throw OperationFailure("NormalizeUsageCounts",
                                   "A usage count no longer fits in 32 bits.",
                                   Format("usage %u, total %lu", usage, total));
        }
        usage = static_cast<uint32_t>(scaled);
        sum += usage;
    };
    std::vector<uint32_t> usages = GetElementUsages();
    std::ranges::for_each(usages, rescale);
    std::ranges::for_each(alphabetCounts, rescale);
    SetUsageCounts(usages);
    // The real sum is stored, not `total`, so that code lengths match the rounded usages.
    curStats.usgCountSum = sum;
}

}  // namespace kav
