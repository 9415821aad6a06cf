/*
 * Builds up a code table from the singletons: each round estimates the pairs of codes whose usage
 * has changed, then tests their unions best first until one makes the table small enough. The lent
 * index links the two sides: commits note there which codes moved, and UpdateLocalCTStuff turns
 * the notes into fresh snapshots, co-usage rows, positions and an estimator. It has to run before
 * each generation, which reads all of these. The search ends when a round accepts nothing.
 */
#include "blocks/zeva/ZoruZA.h"

#include <algorithm>

#include "blocks/zeva/codetable/CCCPUCodeTable.h"
#include "qtils/Config.h"

namespace kav {
namespace {

constexpr Word<ZoruZA::Estimate> kEstimates[] = {
    {"gain", ZoruZA::Estimate::Gain},
    {"usg", ZoruZA::Estimate::Usage},
    {"usage", ZoruZA::Estimate::Usage},
};

// The heap functions put the greatest element on top, so the order is turned round: of the
// estimates 5 and 9, 5 is tested later, counts as the smaller, and 9 is popped first.
constexpr auto kIsTestedLater = [](const PairEstimate& a, const PairEstimate& b) {
    return GreaterComparer()(b, a);
};

}  // namespace

ZoruZA::ZoruZA(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : EstimatingCompressor(std::move(table), policy, config),
      mEstimate(RequireWord(kEstimates, config.Read<std::string>("estStrategy", "gain"),
                            "estStrategy", "Unknown estStrategy: ")),
      mMinGainEst(config.Read<double>("minGainEst", 0)),
      mThresholdBits(config.Read<double>("thresholdBits", 0)) {
    // Read now, so that a bad number is refused; the warning waits for the run, as the
    // compressor may be made more than once for it.
    for (const std::string_view key : {"minGain", "maxTime"}) {
        if (config.Read<double>(key, 0) != 0) mIdleKeys.push_back(key);
    }
}

std::vector<std::string_view> ZoruZA::GetSuitableTables() const {
    return {CCCPUCodeTable<ItemSetType::BM128>::GetConfigBaseName()};
}

DwiskAlgo::RunEnd ZoruZA::Search() {
    for (const std::string_view key : mIdleKeys) WarnOfIdleKey(key, "on this compressor");
    FillCodeTable();
    LendIndex(&mIndex);
    UpdateLocalCTStuff({});
    do {
        ProgressToScreen(mNumTested, *mCT);
        if (mWriteProgressToDisk && (mNumTested == 0 || mReportOnAccept)) {
            ProgressToDisk(*mCT, 0, 0, mNumTested, mReportIterStyle);
        }
        GenerateCandidates();
    } while (AcceptNext());
    LendIndex(nullptr);
    return {.count = mNumTested};
}

void ZoruZA::LendIndex(ItemSetSorted* index) {
    dynamic_cast<SortedIndexUser&>(*mCT).SetCodeTable(index);
}

void ZoruZA::FillCodeTable() {
    for (const ItemSetPtr& singleton : MakeSingletons()) {
        singleton->SetAllUsed();
        Enter(singleton);
    }
}

void ZoruZA::Enter(const ItemSetPtr& code) {
    mIndex.Insert(code->id, UsageClass(code, 0));
    mIndex.NoteMove(code->id);
}

void ZoruZA::UpdateLocalCTStuff(const ItemSetList& pruned) {
    mIsChanged.assign(GetNumIds(), false);
    for (const ItemSetPtr& element : pruned) {
        mIndex.Remove(element->id);
        mCoUsage.Update(element->id, {});
        mIsChanged[element->id] = true;
    }
    for (const uint32_t id : mIndex.TakeMoved()) {
        // Pruned codes are marked above and have no position any more, though the commit may have
        // noted them. The skip also covers an id noted twice: its snapshot is already renewed, so
        // a second look would clear the mark.
        if (mIsChanged[id]) continue;
        UsageClass& code = mIndex.At(mIndex.GetPosition(id)).value;
        mCoUsage.Update(id, code.GetUsages());
        // A code may move to other rows and yet keep its usage.
        mIsChanged[id] = code.UsageChanged();
        code.UpdateUsageCount();
    }
    mIndex.SortElements();
    std::erase_if(mCandidates, [this](const PairEstimate& pair) {
        return pair.realGain < 0 || mIsChanged[pair.idI] || mIsChanged[pair.idJ];
    });
    RebaseCandidates();
}

void ZoruZA::RebaseCandidates() {
    // Made anew even when no candidate is left, as GenerateCandidates uses the same estimator for
    // its new pairs.
    mEstimator = MakeEstimator();
    for (PairEstimate& pair : mCandidates) {
        pair.idxI = mIndex.GetPosition(pair.idI);
        pair.idxJ = mIndex.GetPosition(pair.idJ);
        if (mEstimate == Estimate::Gain) CompleteGain(pair);
    }
}

void ZoruZA::CompleteGain(PairEstimate& pair) const {
    pair.estGain =
        pair.ownGain + mEstimator.TableWideGain(mIndex.GetUsageCount(pair.idI),
                                                mIndex.GetUsageCount(pair.idJ), pair.estUsage);
    // Both codes lose the shared rows and the union gains them: with a total of 100 and 10 shared
    // rows, 100 - 20 + 10 = 90.
    pair.newCountSum = static_cast<uint32_t>(mEstimator.GetUsageTotal() - pair.estUsage);
}

void ZoruZA::GenerateCandidates() {
    for (const auto& [id, code] : mIndex) {
        // The index is sorted by falling usage, so no later code can reach the minimum either.
        if (code.GetUsageCount() < mMinSup) break;
        if (!mIsChanged[id]) continue;
        const uint32_t position = mIndex.GetPosition(id);
        for (const auto [partner, numShared] : mCoUsage.FindPartners(id, mMinSup)) {
            const uint32_t other = mIndex.GetPosition(partner);
            // A pair of two changed codes is met from both sides, but only the one in front takes
            // it. If only the code at position 5 has changed, it takes its pair with position 2 as
            // (2, 5).
            if (position < other) {
                EstimatePair(position, other, numShared);
            } else if (!mIsChanged[partner]) {
                EstimatePair(other, position, numShared);
            }
        }
    }
}

void ZoruZA::EstimatePair(uint32_t first, uint32_t second, uint32_t numShared) {
    const auto& [idX, x] = mIndex.At(first);
    const auto& [idY, y] = mIndex.At(second);
    PairEstimate pair{.idI = idX,
                      .idJ = idY,
                      .estGain = static_cast<double>(numShared),
                      .estUsage = numShared,
                      .idxI = first,
                      .idxJ = second};
    if (mEstimate == Estimate::Gain) {
        const CodePair::Code a{x.GetUsageCount(), x.GetStandardLength()};
        const CodePair::Code b{y.GetUsageCount(), y.GetStandardLength()};
        if (mEstimator.PairBound(a.usage, b.usage) <= mMinGainEst) return;
        pair.ownGain = mEstimator.OwnGain({a, b, numShared});
        CompleteGain(pair);
    }
    if (pair.estGain > 0) mCandidates.push_back(pair);
}

bool ZoruZA::AcceptNext() {
    const double sizeBefore = GetSize();
    std::ranges::make_heap(mCandidates, kIsTestedLater);
    for (auto end = mCandidates.end(); end != mCandidates.begin();) {
        // Moves the best of the rest to the back and shrinks the heap, so that tested pairs stay
        // in the vector, where the next update can see their realGain.
        std::ranges::pop_heap(mCandidates.begin(), end, kIsTestedLater);
        PairEstimate& pair = *--end;
        double estimate = 0;
        const ItemSetPtr candidate = NextCandidate(pair, estimate);
        Test(candidate, kNegativeDataSize);
        if (!HasShrunk(*mCT)) {
            pair.realGain = HasGrown(*mCT) ? sizeBefore - GetSize() : 0;
            Reject(*candidate, estimate);
        } else if (IsSmaller(GetSize() + mThresholdBits, sizeBefore)) {
            const ItemSetList pruned = Keep(*candidate, estimate);
            Enter(candidate);
            UpdateLocalCTStuff(pruned);
            return true;
        } else {
            // The table shrank, but not by more than the threshold. This ends the whole run, not
            // just this test: with thresholdBits 5, a fall from 1000 to 997 gives 1002, which is
            // not below 1000.
            mCT->RollbackAdd();
            break;
        }
    }
    return false;
}

ItemSetPtr ZoruZA::NextCandidate(const PairEstimate& pair, double& estimate) const {
    const ItemSet& first = *mIndex.GetItemSet(pair.idI);
    const ItemSet& second = *mIndex.GetItemSet(pair.idJ);
    // The union is frequent: it occurs in the rows that the two codes shared.
    ItemSetPtr candidate = MakeCandidate(first, second);
    estimate = pair.estGain;
    if (mEstimate == Estimate::Gain) {
        // Only the log gets this reduced figure; the heap keeps pair.estGain. An estimate of 40
        // with lengths 6 and 9 and a union of 14 becomes 40 - (6 + 14) = 20.
        estimate -= std::min(first.stdLength, second.stdLength) + candidate->stdLength;
    }
    return candidate;
}

}  // namespace kav
