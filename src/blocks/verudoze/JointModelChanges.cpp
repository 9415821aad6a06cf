// Adding a set to a joint model and deleting one: tentatively, and then for good or not at all.

#include "blocks/verudoze/JointModel.h"
#include "blocks/verudoze/VeruDozeUtils.h"

namespace kav {

// --- An addition

void JointModel::AddCandidateToAllCTs(const ItemSet& candidate, uint32_t table) {
    const double entryCost = CalcEntryCost(candidate);
    IsRecord common = MakeRecord(entryCost);
    for (const uint32_t split : SplitsOf(table)) {
        // Each split needs a copy of its own, as usages and support differ from split to split.
        const ItemSetPtr copy = candidate.Clone();
        CodeTable& codeTable = *mCodeTables[split];
        codeTable.Add(copy, ItemSetCounts::kNoCandidateId);
        codeTable.CoverDB(codeTable.GetCurStats());

        IsRecord own = MakeRecord(entryCost);
        own.SetItemSetAt(copy, split);
        // Both records point to the same copy that the code table covers with, so whichever of
        // them survives the verdict shows the current usages.
        common.SetItemSetAt(copy, split);
        mTables[split].Add(std::move(own));
        Measure(split);
    }
    // For a split's own table the common record is simply dropped. Otherwise the candidate now
    // sits in the common table and in every split's table at once, so that the tentative sizes
    // hold the cost of either choice.
    if (table != GetCommonIndex()) return;
    mTables[table].Add(std::move(common));
    // The data sizes were already measured in the loop; only the common table's cost is still out
    // of date.
    mTentative.modelCosts[table] = CalcEncodedSizeOfCTFromSingleCT(table);
}

IsRecord JointModel::MakeRecord(double entryCost) {
    IsRecord record(mNumCombinedCTs);
    record.entryCost = entryCost;
    record.serial = mNextSerial++;
    return record;
}

// Takes over the sizes of the tables that keep the candidate and no others. This must precede the
// rollback, which overwrites the tentative sizes read here.
void JointModel::CommitAcceptedChanges(const Verdict& verdict) {
    const auto commit = [&](uint32_t table) {
        for (const uint32_t split : SplitsOf(table)) mCodeTables[split]->CommitAdd(true);
        CommitSizes(table);
    };
    if (verdict.isCommon) commit(GetCommonIndex());
    for (const uint32_t split : verdict.splits) commit(split);
}

// Removes the candidate wherever the verdict did not place it. If it was tried on 3 splits and
// accepted for split 1 alone, splits 0 and 2 lose both record and code table element, and the
// common table loses its record. If it was accepted as common, all own records go, but the code
// tables keep their copies. Since the last record is popped, nothing may be added in between.
void JointModel::RollbackRejectedChanges(const Verdict& verdict, uint32_t table) {
    for (const uint32_t split : SplitsOf(table)) {
        if (VeruDozeUtils::Exists(verdict.splits, split)) continue;
        mTables[split].RollbackLastAdd();
        if (!verdict.isCommon) mCodeTables[split]->RollbackAdd();
    }
    if (table == GetCommonIndex() && !verdict.isCommon) mTables[table].RollbackLastAdd();
    ResetTentativeSizes();
}

// --- A deletion

double JointModel::Del(uint32_t table, size_t position) {
    // The code tables go first, while `position` still leads to the record with the copies; after
    // the deletion from the list it would name the next one.
    for (const uint32_t split : SplitsOf(table)) {
        CodeTable& codeTable = *mCodeTables[split];
        const ItemSet& copy = *mTables[table][position].copies[split];
        codeTable.Del(copy, Deletion::Pending);
        // With many classes, most have no use for a given common set, and so no row to cover anew.
        if (copy.usageCount > 0) codeTable.CoverDB(codeTable.GetCurStats());
    }
    mTables[table].Del(position);
    Measure(table);
    // The sign is turned: a positive result means that the model is better off with the set.
    return -CalcGainFromIndividualSizes(mCommitted, mTentative);
}

void JointModel::CommitLastDel(uint32_t table) {
    for (const uint32_t split : SplitsOf(table)) mCodeTables[split]->CommitLastDel(true);
    mTables[table].CommitLastDel();
    CommitSizes(table);
}

// The record returns to its old position, so positions that a caller holds stay valid.
void JointModel::RollbackLastDel(uint32_t table) {
    for (const uint32_t split : SplitsOf(table)) mCodeTables[split]->RollbackLastDel();
    mTables[table].RollbackLastDel();
    ResetTentativeSizes();
}

// For a set that no row of these splits uses: nothing is covered anew, so the covers must not
// depend on it. The sizes are still measured, because the table gets cheaper by the entry.
void JointModel::DelUnused(uint32_t table, size_t position) {
    for (const uint32_t split : SplitsOf(table)) {
        mCodeTables[split]->Del(*mTables[table][position].copies[split], Deletion::Immediate);
    }
    mTables[table].Del(position);
    mTables[table].CommitLastDel();
    Measure(table);
    CommitSizes(table);
}

// --- The end of a change

void JointModel::CommitSizes(uint32_t table) {
    // Only the entries of this table are copied; those of other tables may belong to a part of the
    // change that is about to be undone.
    mCommitted.modelCosts[table] = mTentative.modelCosts[table];
    for (const uint32_t split : SplitsOf(table)) {
        mCommitted.dbSizes[split] = mTentative.dbSizes[split];
    }
}

void JointModel::ResetTentativeSizes() {
    VeruDozeUtils::ShallowCopy(mTentative.modelCosts, mCommitted.modelCosts);
    VeruDozeUtils::ShallowCopy(mTentative.dbSizes, mCommitted.dbSizes);
}

}  // namespace kav
