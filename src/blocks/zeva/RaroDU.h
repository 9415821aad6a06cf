#pragma once

#include <optional>

#include "blocks/zeva/EstimatingCompressor.h"
#include "blocks/zeva/structs/PartnerLists.h"
#include "blocks/zeva/structs/TopCandidates.h"

namespace kav {

/// The top-K compressor. Every iteration estimates the pairs of codes afresh, tests the K best in
/// turn, then the next K, and ends at the first union that pays. It always writes its log.
class RaroDU final : public EstimatingCompressor {
public:
    /// The estimate that orders a pair, and what the table would cost more if that leaves it out.
    struct Quality {
        double gain;
        double ctCost = 0;
    };
    /// What `estStrategy` names. It gives nothing for a pair that promises no gain.
    using Strategy = std::optional<Quality> (*)(const GainEstimator&, const CodePair&);

    RaroDU(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config);

private:
    /// A code further back that shares enough rows with a given one.
    struct Partner {
        uint32_t position;
        uint32_t numShared;
    };

    /// A code that is used often enough to take part in this iteration.
    struct Entry {
        const ItemSet* set;
        CodePair::Code code;
        std::vector<Partner> untested;  ///< Ascending.
    };

    std::vector<std::string_view> GetSuitableTables() const override;
    std::string EndOfProgressLine() const override { return "   "; }
    RunEnd Search() override;
    /// The progress line and the report point; false when the time is up.
    bool StartIteration();
    /// Tests the candidates best first until one is accepted; false when none is.
    bool AcceptNext();

    /// Lists the codes by usage, and for each its partners.
    void UpdateLocalCTStuff(const ItemSetList& pruned);
    void ListCode(const ItemSet& set, const RowList& usageRows);
    void ListPartners();

    /// The best untested union and its estimate; null when there is none left.
    ItemSetPtr NextCandidate(double& estimate);
    /// Takes the best pairs out of the untested ones, into the batch.
    void GenerateBatch();
    /// A generation looks no further where this cannot beat the K best so far.
    double Bound(uint32_t usageA, uint32_t usageB) const;

    Strategy mStrategy;
    uint32_t mNumTopCandidates;
    double mMaxSeconds;

    ItemSetList mSingletons;
    std::vector<Entry> mEntries;  ///< Largest usage first; of equal ones, in cover order.
    std::vector<bool> mHasMoved;  ///< By id: whether the last acceptance changed its rows.
    PartnerLists mPartners;
    GainEstimator mEstimator;
    std::vector<Candidate> mBatch;  ///< The best one last.
    bool mRegenerate = false;       ///< Whether there may be candidates beyond the batch.
};

}  // namespace kav
