#include "blocks/zeva/RaroDU.h"

#include <algorithm>

#include "blocks/dwisk/codetable/coverpartial/CPAOCodeTable.h"
#include "blocks/zeva/codetable/CPUOCodeTable.h"
#include "qtils/Config.h"

namespace kav {
namespace {

constexpr Word<RaroDU::Estimate> kEstimates[] = {
    {"gain", RaroDU::Estimate::GlobalGain},      {"gain_db", RaroDU::Estimate::GlobalGainDB},
    {"gain_basic", RaroDU::Estimate::LocalGain}, {"usg", RaroDU::Estimate::Usage},
    {"usage", RaroDU::Estimate::Usage},
};

constexpr double kSecondsPerHour = 3600;

}  // namespace

RaroDU::RaroDU(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : EstimatingCompressor(std::move(table), policy, config),
      mEstimate(MeaningOf(kEstimates, "estStrategy",
                          config.Read<std::string>("estStrategy", "gain"), Estimate::None)),
      mNumTopCandidates(config.Read<uint32_t>("numTopCandidates", 1000)),
      mMaxSeconds(config.Read<uint32_t>("maxTime", 0) * kSecondsPerHour) {
    if (mNumTopCandidates == 0) {
        throw OperationFailure("RaroDU", "numTopCandidates must be at least 1.");
    }
    mWriteLogFile = true;
}

std::vector<std::string_view> RaroDU::GetSuitableTables() const {
    return {CPUOCodeTable::GetConfigBaseName(), CPAOCodeTable::GetConfigBaseName()};
}

DwiskAlgo::RunEnd RaroDU::Search() {
    if (mMaxSeconds > 0 && !mWriteProgressToDisk) {
        WarnOfIdleKey("maxTime", "without writeProgressToDisk");
    }
    mSingletons = MakeSingletons();
    for (const ItemSetPtr& element : mCT->GetItemSetList()) GiveId(*element);
    UpdateLocalCTStuff({});
    while (StartIteration() && AcceptNext()) continue;
    return {.count = mNumTested};
}

bool RaroDU::StartIteration() {
    ProgressToScreen(mNumTested, *mCT);
    if (!mWriteProgressToDisk) return true;
    mCT->WriteToDisk(mOutputDir + "ct-latest.ct");
    ProgressToDisk(*mCT, 0, 0, mNumTested, mReportIterStyle);
    return mMaxSeconds == 0 || GetElapsedWallTime() <= mMaxSeconds;
}

bool RaroDU::AcceptNext() {
    double estimate = 0;
    while (const ItemSetPtr candidate = NextCandidate(estimate)) {
        Test(candidate, kNegativeSize);
        if (HasShrunk(*mCT)) {
            UpdateLocalCTStuff(Keep(*candidate, estimate));
            return true;
        }
        Reject(*candidate, estimate);
    }
    return false;
}

void RaroDU::UpdateLocalCTStuff(const ItemSetList& pruned) {
    mHasMoved.assign(GetNumIds(), false);
    for (const ItemSetPtr& element : pruned)
        mHasMoved[element->id] = mCoUsage.Update(element->id, {});
    mEntries.clear();
    for (const Code& code : mCT->GetCodes()) ListCode(*code.set, code.set->GetUsages());
    for (const ItemSetPtr& singleton : mSingletons) {
        ListCode(*singleton, mCT->GetAlphabetUsage(singleton->GetLastItem()));
    }
    std::ranges::stable_sort(mEntries, std::greater(),
                             [](const Entry& entry) { return entry.code.usage; });
    ListPartners();
    mEstimator = MakeEstimator();
    mBatch.clear();
    mRegenerate = mEstimate != Estimate::None;
}

void RaroDU::ListCode(const ItemSet& set, const RowList& usageRows) {
    mHasMoved[set.id] = mCoUsage.Update(set.id, usageRows);
    const auto usage = static_cast<uint32_t>(usageRows.size());
    if (usage >= mMinSup) mEntries.push_back({&set, {usage, set.stdLength}, {}});
}

void RaroDU::ListPartners() {
    mPartners.Refresh(mCoUsage, mHasMoved, mMinSup);
    std::vector<uint32_t> positions(GetNumIds());
    for (uint32_t i = 0; i < mEntries.size(); ++i) positions[mEntries[i].set->id] = i;
    for (uint32_t i = 0; i < mEntries.size(); ++i) {
        for (const auto [id, numShared] : mPartners.Of(mEntries[i].set->id)) {
            if (positions[id] < i) mEntries[positions[id]].untested.push_back({i, numShared});
        }
    }
}

ItemSetPtr RaroDU::NextCandidate(double& estimate) {
    if (mBatch.empty() && mRegenerate) GenerateBatch();
    if (mBatch.empty()) return nullptr;
    const Candidate best = mBatch.back();
    mBatch.pop_back();
    std::vector<Partner>& untested = mEntries[best.posA].untested;
    untested.erase(std::ranges::lower_bound(untested, best.posB, {}, &Partner::position));

    // The union is frequent: it occurs in the rows that the two codes share.
    ItemSetPtr candidate = MakeCandidate(*mEntries[best.posA].set, *mEntries[best.posB].set);
    const bool isGlobal = mEstimate == Estimate::GlobalGain || mEstimate == Estimate::GlobalGainDB;
    estimate = isGlobal ? best.gain - candidate->stdLength - best.ctCost : best.gain;
    return candidate;
}

void RaroDU::GenerateBatch() {
    TopCandidates top(mNumTopCandidates);
    for (uint32_t position = 0; position < mEntries.size(); ++position) {
        const uint32_t usage = mEntries[position].code.usage;
        if (Bound(usage, usage) <= top.GetBar()) break;
        for (const Partner& partner : mEntries[position].untested) {
            if (Bound(usage, mEntries[partner.position].code.usage) <= top.GetBar()) break;
            if (const auto candidate = EstimateQuality(position, partner)) top.Offer(*candidate);
        }
    }
    mRegenerate = top.IsFull();
    mBatch = std::move(top).TakeSorted();
}

double RaroDU::Bound(uint32_t usageA, uint32_t usageB) const {
    return mEstimate == Estimate::Usage ? usageB : mEstimator.PairBound(usageA, usageB);
}

std::optional<Candidate> RaroDU::EstimateQuality(uint32_t position, const Partner& partner) const {
    const CodePair pair{mEntries[position].code, mEntries[partner.position].code,
                        partner.numShared};
    Candidate candidate{position, partner.position};
    if (mEstimate == Estimate::Usage) {
        candidate.gain = pair.numShared;
    } else if (mEstimate == Estimate::LocalGain) {
        candidate.gain = mEstimator.LocalGain(pair.first.usage, pair.second.usage, pair.numShared);
    } else {
        candidate.gain = mEstimator.DataGain(pair);
    }
    if (candidate.gain <= 0) return std::nullopt;
    if (mEstimate == Estimate::GlobalGainDB) candidate.ctCost = mEstimator.TableCost(pair);
    if (mEstimate == Estimate::GlobalGain) candidate.gain -= mEstimator.TableCost(pair);
    return candidate;
}

}  // namespace kav
