#pragma once

#include "blocks/dwisk/CoverPartial.h"

namespace kav {

/// The classic loop on as many threads as OpenMP offers, over a cover-partial table that can be
/// copied. Every thread tests work on its own copy of the table, ahead of the decisions before
/// it; the decisions are taken in collection order, and a thread whose work an earlier decision
/// overtook gives it back, takes back what it built on, and replays the decision. The table and
/// every file come out as those of the classic loop.
class ParallelCoverPartial : public CoverPartial {
public:
    explicit ParallelCoverPartial(std::unique_ptr<CodeTable> table)
        : CoverPartial(std::move(table)) {}

    /// It never prunes before a decision, and copies its table for every thread but the first.
    void CheckSettings(PruneStrategy strategy) const override;
    std::unique_ptr<CodeTable> DoeJeDing(uint64_t candidateOffset, uint32_t startSupport) override;

    /// The candidates of the last run that were handed out more than once.
    uint64_t GetRecheckCount() const { return mRecheckCount; }

private:
    class Reader;
    class Run;

    uint64_t mRecheckCount = 0;
};

}  // namespace kav
