#pragma once

#include "croupier/afopt/CAFOPTMine.h"
#include "croupier/afopt/CScanDBMine.h"

namespace kav::Afopt {

/// Grows all frequent sets, depth first. Each level begins with the combinations of its most
/// frequent items, and goes on with each other item and its extensions, the least frequent first.
class AllSetGrowth {
public:
    AllSetGrowth(uint32_t minSupport, PatternReporter& reporter);

    /// `ranking` comes from the scanner's first pass.
    void Run(CScanDBMine& scanner, const Ranking& ranking);

private:
    void DepthAFOPTGrowthAll(HeaderTable& table);
    void GrowTree(const HeaderTable& table, Rank rank);

    uint32_t mMinSupport;
    PatternReporter& mReporter;
    CAFOPTMine mEngine;

    // A level has finished with these before the next one begins.
    Buckets mBuckets;
    Ranking mItems;
};

}  // namespace kav::Afopt
