/*
 * Improves a code table by adding unions of two codes, tried in the order of an estimated gain and
 * kept when the real total size shrinks. Search gives out ids, then alternates StartIteration and
 * AcceptNext. Each acceptance makes UpdateLocalCTStuff rebuild the entries, their partners and the
 * estimator. NextCandidate draws from a batch that GenerateBatch fills from the untested pairs.
 * Batch and partner lists name codes by their position in mEntries, so they hold only until the
 * entries are rebuilt.
 */
#include "blocks/zeva/RaroDU.h"

#include <algorithm>

#include "blocks/dwisk/codetable/coverpartial/CPAOCodeTable.h"
#include "blocks/zeva/codetable/CPUOCodeTable.h"
#include "qtils/Config.h"

namespace kav {
namespace {

using Quality = RaroDU::Quality;
using Estimate = std::optional<Quality>;

Estimate EstimateQualityOnUsage(const GainEstimator&, const CodePair& pair) {
    return Quality{static_cast<double>(pair.numShared)};
}

Estimate EstimateQualityOnLocalGain(const GainEstimator& estimator, const CodePair& pair) {
    const double gain = estimator.LocalGain(pair.first.usage, pair.second.usage, pair.numShared);
    if (gain <= 0) return std::nullopt;
    return Quality{gain};
}

// Keeps data gain and table cost apart, so that the order follows the first while NextCandidate
// can still subtract the second. With a data gain of 50 and a table cost of 8 this gives {50, 8},
// where EstimateQualityOnGlobalGain gives {42, 0}.
Estimate EstimateQualityOnGlobalGainDB(const GainEstimator& estimator, const CodePair& pair) {
    const double gain = estimator.DataGain(pair);
    if (gain <= 0) return std::nullopt;
    return Quality{gain, estimator.TableCost(pair)};
}

Estimate EstimateQualityOnGlobalGain(const GainEstimator& estimator, const CodePair& pair) {
    const Estimate apart = EstimateQualityOnGlobalGainDB(estimator, pair);
    if (!apart) return std::nullopt;
    return Quality{apart->gain - apart->ctCost};
}

constexpr Word<RaroDU::Strategy> kStrategies[] = {
    {"gain", EstimateQualityOnGlobalGain},      {"gain_db", EstimateQualityOnGlobalGainDB},
    {"gain_basic", EstimateQualityOnLocalGain}, {"usg", EstimateQualityOnUsage},
    {"usage", EstimateQualityOnUsage},
};

constexpr double kSecondsPerHour = 3600;

}  // namespace

RaroDU::RaroDU(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : EstimatingCompressor(std::move(table), policy, config),
      mStrategy(RequireWord(kStrategies, config.Read<std::string>("estStrategy", "gain"),
                            "estStrategy", "Unknown estStrategy: ")),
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
    // StartIteration returns before it looks at the clock when no progress goes to disk, so the
    // limit has no effect then.
    if (mMaxSeconds > 0 && !mWriteProgressToDisk) {
        WarnOfIdleKey("maxTime", "without writeProgressToDisk");
    }
    mSingletons = MakeSingletons();
    // Ids must be given out before UpdateLocalCTStuff, which sizes mHasMoved by their number and
    // indexes it by id.
    for (const ItemSetPtr& element : mCT->GetItemSetList()) GiveId(*element);
    UpdateLocalCTStuff({});
    while (StartIteration()) {
        if (!AcceptNext()) break;
    }
    return {.count = mNumTested};
}

bool RaroDU::StartIteration() {
    ProgressToScreen(mNumTested, *mCT);
    if (!mWriteProgressToDisk) return true;
    mCT->WriteToDisk(mOutputDir + "ct-latest.ct");
    ProgressToDisk(*mCT, 0, 0, mNumTested, mReportIterStyle);
    // The clock is read only between iterations, so one that has begun runs to its end. A maxTime
    // of 2 allows 7200 seconds; 0 sets no limit.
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
    // Pruned sets are no longer among the codes listed below, so their rows have to be emptied
    // here.
    for (const ItemSetPtr& element : pruned)
        mHasMoved[element->id] = mCoUsage.Update(element->id, {});
    mEntries.clear();
    for (const Code& code : mCT->GetCodes()) ListCode(*code.set, code.set->GetUsages());
    for (const ItemSetPtr& singleton : mSingletons) {
        ListCode(*singleton, mCT->GetAlphabetUsage(singleton->GetLastItem()));
    }
    // Usage must fall along the list, because GenerateBatch stops at the first entry that cannot
    // compete.
    std::ranges::stable_sort(mEntries, std::greater(),
                             [](const Entry& entry) { return entry.code.usage; });
    ListPartners();
    mEstimator = MakeEstimator();
    // The old batch points at positions in the former mEntries and would now name other codes.
    mBatch.clear();
    mRegenerate = true;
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
    // Each pair is stored once, under the code that stands first. Codes at positions 2 and 5 that
    // share 7 rows give entry 2 the partner {5, 7}, added when i is 5. As i only grows, every
    // untested list comes out ascending, which the binary search in NextCandidate needs.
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
    // A pair leaves the untested list when it is handed out. A new batch is made only after the
    // old one is used up, so no pair is tested twice in an iteration.
    untested.erase(std::ranges::lower_bound(untested, best.posB, {}, &Partner::position));

    // The union is frequent: it occurs in the rows that the two codes share.
    ItemSetPtr candidate = MakeCandidate(*mEntries[best.posA].set, *mEntries[best.posB].set);
    const bool isGlobal =
        mStrategy == EstimateQualityOnGlobalGain || mStrategy == EstimateQualityOnGlobalGainDB;
    // Here the union's own length comes off too, and both global strategies meet. With a stdLength
    // of 5, {50, 8} gives 50 - 5 - 8 = 37 and {42, 0} gives 42 - 5 - 0 = 37.
    estimate = isGlobal ? best.gain - candidate->stdLength - best.ctCost : best.gain;
    return candidate;
}

void RaroDU::GenerateBatch() {
    TopCandidates top(mNumTopCandidates);
    for (uint32_t position = 0; position < mEntries.size(); ++position) {
        const CodePair::Code& first = mEntries[position].code;
        // No partner is used more than the entry itself, so its usage stands in for the best
        // possible partner. Later entries are used no more than this one, which is why the whole
        // loop ends.
        if (Bound(first.usage, first.usage) <= top.GetBar()) break;
        for (const Partner& partner : mEntries[position].untested) {
            const CodePair::Code& second = mEntries[partner.position].code;
            if (Bound(first.usage, second.usage) <= top.GetBar()) break;
            if (const Estimate quality =
                    mStrategy(mEstimator, {first, second, partner.numShared})) {
                top.Offer({position, partner.position, quality->gain, quality->ctCost});
            }
        }
    }
    // A batch that is not full took in every pair with an estimate, so nothing is left once it is
    // used up. A full one may have pushed pairs out, and they get their turn in the next.
    mRegenerate = top.IsFull();
    mBatch = std::move(top).TakeSorted();
}

double RaroDU::Bound(uint32_t usageA, uint32_t usageB) const {
    // Two codes share at most as many rows as the less used one has, and partners stand further
    // back, so that is usageB.
    return mStrategy == EstimateQualityOnUsage ? usageB : mEstimator.PairBound(usageA, usageB);
}

}  // namespace kav
