#pragma once

#include <optional>

#include "croupier/afopt/CAFOPTMine.h"
#include "croupier/afopt/CScanDBMine.h"
#include "croupier/afopt/closed/CTreeOutBufManager.h"
#include "croupier/afopt/closed/SupersetFilter.h"

namespace kav::Afopt {

/// Grows the closed frequent sets, depth first. Items that are in all rows of a prefix join it at
/// once, and a prefix that lies inside an earlier closed set of its own support is not grown.
class ClosedSetGrowth {
public:
    /// For this many frequent items, all below the bound.
    ClosedSetGrowth(const CParameters& parameters, size_t numItems, size_t itemBound,
                    PatternReporter& reporter);

    /// `ranking` comes from the scanner's first pass.
    void Run(CScanDBMine& scanner, const Ranking& ranking);

private:
    using Segment = CTreeOutBufManager::Segment;

    Subtree CFIDepthAFOPTGrowth(HeaderTable& table);
    Subtree GrowTree(const HeaderTable& table, Rank rank);
    void ExtendCommonPrefix(uint32_t branchSupport);

    template <class Fill>
    Subtree GrowCommonPrefix(uint32_t parentSupport, Fill fill);
    bool OutputCommonPrefix(uint32_t parentSupport);
    Subtree OutputSingleClosePath(uint32_t parentSupport);
    std::optional<Segment> OutputSegment(std::span<const ITEM_COUNTER>& chain,
                                         uint32_t parentSupport);

    bool PrunedByExistCFI(Counts counts);
    void OutputOneClosePat(Counts counts);

    uint32_t mMinSupport;
    PatternReporter& mReporter;
    CAFOPTMine mEngine;
    SupersetFilter mFilter;
    CTreeOutBufManager mFound;

    // What extends the current prefix: first a chain of items, in descending order of support,
    // and then alternatives. A level has finished with both before the next one begins.
    Ranking mCommonPrefix;
    Ranking mItems;
};

}  // namespace kav::Afopt
