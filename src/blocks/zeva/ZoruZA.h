#pragma once

#include "blocks/zeva/EstimatingCompressor.h"
#include "blocks/zeva/structs/ItemSetSorted.h"

namespace kav {

/// The gain-heap compressor. It keeps an estimate for every promising pair of codes, tests them
/// best first and accepts the first union that pays.
///
/// A pair is estimated once, and tested once: discarded or rejected, it comes up again only when
/// the usage of one of its codes has changed. While it runs, the table borrows its index.
class ZoruZA final : public EstimatingCompressor {
public:
    /// What `estStrategy` names.
    enum class Estimate { Usage, Gain };

    ZoruZA(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config);

private:
    std::vector<std::string_view> GetSuitableTables() const override;
    RunEnd Search() override;
    void LendIndex(ItemSetSorted* index);

    /// Enters the singletons into the index.
    void FillCodeTable();
    /// The next update finds its usage changed.
    void Enter(const ItemSetPtr& code);
    /// Follows the table: notes whose usage has changed, and drops the estimates that rest on it.
    void UpdateLocalCTStuff(const ItemSetList& pruned);
    /// Brings the estimates that stay up to date with the rest of the table.
    void RebaseCandidates();
    /// From the pair's own gain, so that equal pairs tie exactly however old they are.
    void CompleteGain(PairEstimate& pair) const;

    /// Estimates the pairs of the changed codes.
    void GenerateCandidates();
    /// The codes at two positions of the index, the first in front.
    void EstimatePair(uint32_t first, uint32_t second, uint32_t numShared);

    /// Tests the candidates best first until one is accepted; false when the run is over.
    bool AcceptNext();
    /// The pair's union, and the estimate that the log shows for it.
    ItemSetPtr NextCandidate(const PairEstimate& pair, double& estimate) const;

    Estimate mEstimate;
    double mMinGainEst;
    double mThresholdBits;
    std::vector<std::string_view> mIdleKeys;  ///< Set, but of no effect on this compressor.

    ItemSetSorted mIndex;
    std::vector<bool> mIsChanged;  ///< By id: since the last generation.
    std::vector<PairEstimate> mCandidates;
    GainEstimator mEstimator;  ///< For the table that the candidates' estimates are about.
};

}  // namespace kav
