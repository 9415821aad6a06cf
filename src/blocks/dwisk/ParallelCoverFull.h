#pragma once

#include "blocks/dwisk/CoverFullAlgo.h"

namespace kav {

/// The classic loop on as many threads as OpenMP offers, over a table that covers the whole
/// database. Every thread tests a candidate on a copy of the compressor's table; the first
/// acceptance in collection order replaces that table by the accepting copy, and the threads busy
/// with later candidates test them again. No configuration asks for it.
class ParallelCoverFull : public CoverFullAlgo {
public:
    explicit ParallelCoverFull(std::unique_ptr<CodeTable> table)
        : CoverFullAlgo(std::move(table)) {}

    std::unique_ptr<CodeTable> DoeJeDing(uint64_t candidateOffset, uint32_t startSupport) override;

    /// The candidates of the last run that were handed out more than once.
    uint64_t GetRecheckCount() const { return mRecheckCount; }

private:
    class Run;

    uint64_t mRecheckCount = 0;
};

}  // namespace kav
