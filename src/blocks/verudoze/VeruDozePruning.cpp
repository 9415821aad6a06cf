// After an acceptance: deleting the sets that the new one has made superfluous.

#include "blocks/verudoze/VeruDoze.h"

namespace kav {

void VeruDoze::PostPrune() {
    const std::span<const uint32_t> splits =
        mVerdict.isCommon ? mModel->SplitsOf(mModel->GetCommonIndex()) : mVerdict.splits;
    for (const uint32_t split : splits) {
        // Passes repeat until one deletes no set that was in use, because a deletion can change
        // the usage of sets that the pass has already gone by.
        while (PruneSpecificCT(split)) {
        }
    }
    while (PruneCommonCT()) {
    }
    mCurTotalSize = mModel->GetTotalSize();
}

bool VeruDoze::PruneTable(uint32_t table) {
    const PseudoCT& records = mModel->GetTable(table);
    bool hasPruned = false;
    // The position advances only past a record that stays; after a deletion another record stands
    // there.
    for (size_t position = 0; position < records.Size();) {
        const IsRecord& record = records[position];
        const uint32_t usage = mModel->GetUsageCount(record, table);
        if (IsZero(usage)) {
            // The id is read through a reference into the table, so the pool must be told before
            // the record goes.
            mPool->RemoveCandidateFromPool(record.id);
            mModel->DelUnused(table, position);
        } else if (usage < mModel->GetPrevUsageCount(record, table) &&
                   DeleteUnlessMissed(table, position)) {
            hasPruned = true;
        } else {
            ++position;
        }
    }
    return hasPruned;
}

bool VeruDoze::DeleteUnlessMissed(uint32_t table, size_t position) {
    const IsRecord& record = mModel->GetTable(table)[position];
    const double before = mModel->GetTotalSize();
    // Del returns the change in size. From 1000 bits, a change of +5 means that the set is missed,
    // and it comes back; at 0 or -5 it stays deleted, so a tie favours the smaller table.
    if (IsSmaller(before, before + mModel->Del(table, position))) {
        mModel->RollbackLastDel(table);
        return false;
    }
    mPool->RemoveCandidateFromPool(record.id);
    mModel->CommitLastDel(table);
    return true;
}

}  // namespace kav
