// From pairs of records to candidates. The first pair to make an item set decides which table it is
// tried for, so the order of the pairs is part of the result.

#include "blocks/verudoze/CandidatePool.h"
#include "blocks/verudoze/Estimates.h"
#include "qtils/Format.h"
#include "zaro/db/Database.h"

namespace kav {

// The count rises only after the work, so that the first gain-based generation still sees 0 and
// pairs the whole common table.
void CandidatePool::GenerateCandidates(const Verdict& last) {
    mSettings.genStrategy == GenerationStrategy::Gain ? GenerateCandidatesBasedOnGain(last)
                                                      : GenerateCandidatesBasedOnUsage();
    ++mNumGenerations;
}

void CandidatePool::GenerateCandidatesBasedOnUsage() {
    for (uint32_t table = 0; table <= mModel.GetCommonIndex(); ++table) PairAllOf(table);
    // Moved up only after all tables are paired, because PairWith skips pairs below it; set
    // earlier, it would hide the new records from this very round.
    mFirstUnpairedSerial = mModel.GetNextSerial();
    // Candidates with equal estimates keep the order in which they were made, and the pool is
    // emptied from the back.
    std::ranges::stable_sort(mCandidates, CompareEstUsgCount);
}

// Later rounds pair only the newest record of each table that took the last candidate. This path
// leaves mFirstUnpairedSerial alone, so it relies on the ids to stop repeats.
void CandidatePool::GenerateCandidatesBasedOnGain(const Verdict& last) {
    if (mNumGenerations == 0) PairAllOf(mModel.GetCommonIndex());
    if (last.isCommon) PairLastOf(mModel.GetCommonIndex());
    for (const uint32_t split : last.splits) PairLastOf(split);
    std::ranges::stable_sort(mCandidates, CompareEstGain);
}

void CandidatePool::PairAllOf(uint32_t table) {
    const uint32_t common = mModel.GetCommonIndex();
    const JointModel::RecordList records = mModel.GetRecords(table);
    const JointModel::RecordList commonRecords = mModel.GetRecords(common);
    // Starting at i + 1 meets each pair within a table once. A split with 3 records beside a
    // common table with 4 gives 3 + 12 = 15 pairs; records of two different splits are never
    // paired here.
    for (size_t i = 0; i < records.size(); ++i) {
        PairWith(*records[i], table, Records(records).subspan(i + 1), table);
        if (table != common) PairWith(*records[i], table, commonRecords, common);
    }
}

void CandidatePool::PairLastOf(uint32_t table) {
    const uint32_t common = mModel.GetCommonIndex();
    JointModel::RecordList earlier = mModel.GetRecords(table);
    if (earlier.empty()) return;  // Pruning may take even the set that was just accepted.
    // The newest record is expected at the back of the list. It is taken out of earlier so that it
    // is not paired with itself.
    const IsRecord& last = *earlier.back();
    earlier.pop_back();

    // For a common record the splits come before its own table, so an item set that both could
    // make is credited to the split pair.
    if (table == common) {
        for (const uint32_t split : mModel.SplitsOf(common)) {
            PairWith(last, common, mModel.GetRecords(split), split);
        }
    }
    PairWith(last, table, earlier, table);
    if (table != common) PairWith(last, table, mModel.GetRecords(common), common);
}

void CandidatePool::PairWith(const IsRecord& first, uint32_t firstTable, Records others,
                             uint32_t othersTable) {
    // The larger serial decides: with mFirstUnpairedSerial at 10, serials 4 and 9 are skipped,
    // while 4 and 12 go on.
    for (const IsRecord* second : others) {
        // A pair that was tried before would only find its id taken.
        if (std::max(first.serial, second->serial) < mFirstUnpairedSerial) continue;
        DNCandidate pair{&first, second, firstTable, othersTable};
        mSettings.genStrategy == GenerationStrategy::Gain
            ? GenerateCandidateBasedOnGain(std::move(pair))
            : GenerateCandidateBasedOnUsage(std::move(pair));
    }
}

bool CandidatePool::GenerateCandidateBasedOnUsage(DNCandidate pair) {
    std::string id = CreateMergedId(pair.first->GetItemSet(pair.firstTable),
                                    pair.second->GetItemSet(pair.secondTable));
    if (id.empty() || RejectedBefore(id) || AccceptedBefore(id) || AlreadyGenerated(id)) {
        return false;
    }
    ++mNumExamined;
    pair.estimatedUsage = EstimateMaxUsage(mModel, pair, mSettings.minSupport);
    // An estimate equal to minSupport fails too, and the id is then barred for pairs from every
    // table.
    if (pair.estimatedUsage <= mSettings.minSupport) {
        mRejected.insert(std::move(id));
        return false;
    }
    // The id is copied here because the merge below takes the string itself.
    mGenerated.insert(id);
    pair.MergeRecords(std::move(id));
    mCandidates.push_back(std::move(pair));
    return true;
}

bool CandidatePool::GenerateCandidateBasedOnGain(DNCandidate pair) {
    const bool isCandidate = GenerateCandidateBasedOnUsage(std::move(pair));
    // Only a true result guarantees that the last candidate in the pool is the one just made.
    if (isCandidate) EstimateGain(mModel, mCandidates.back());
    return isCandidate;
}

// Both value lists must ascend for the union. Sets 1, 3 and 3, 5 give "1-3-5" in either order, so
// one item set has one id.
std::string CandidatePool::CreateMergedId(const ItemSet& a, const ItemSet& b) const {
    if (a.Equals(b)) return {};
    std::vector<Item> items;
    items.reserve(a.GetLength() + b.GetLength());
    std::ranges::set_union(a.GetValues(), b.GetValues(), std::back_inserter(items));
    return items.size() <= mModel.GetDatabase().GetMaxSetLength() ? Join(items, "-") : "";
}

}  // namespace kav
