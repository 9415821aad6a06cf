/*
 * Mines all frequent sets by recursion, one table per prefix length. `Run` fills the first table
 * and the buckets from the database; after that, each item's tree is either reported straight from
 * a single chain or counted, bucketed and rebuilt as the table one level deeper. The buckets and
 * `mItems` are shared by all levels, so `GrowTree` must be done with them before it recurses.
 */
#include "croupier/afopt/AllSetGrowth.h"

namespace kav::Afopt {

AllSetGrowth::AllSetGrowth(uint32_t minSupport, PatternReporter& reporter)
    : mMinSupport(minSupport), mReporter(reporter), mEngine(minSupport) {}

void AllSetGrowth::Run(CScanDBMine& scanner, const Ranking& ranking) {
    mBuckets.Reset(ranking);
    HeaderTable& table = mEngine.GetTable(0);
    // Only the ranks before the buckets get a tree: of 14 items, ranks 0 to 3 do, and the last 10
    // are left to the buckets.
    table.Reset(ranking, mBuckets.GetFirstRank());
    if (table.GetNumTrees() == 0) {
        scanner.ScanDBBucketCount(ranking, mBuckets);
    } else {
        scanner.ScanDBBuildCondDB(table, mBuckets);
    }
    mBuckets.bucket_count(mMinSupport, mReporter);
    DepthAFOPTGrowthAll(table);
}

void AllSetGrowth::DepthAFOPTGrowthAll(HeaderTable& table) {
    const size_t depth = mReporter.GetDepth();
    PatternReporter::RequireCountable(depth);
    for (Rank rank = 0; rank < table.GetNumTrees(); ++rank) {
        const ITEM_COUNTER& item = table.GetItems()[rank];
        mReporter.Push(item.item);
        mReporter.OutputPrefix(item.counts);
        GrowTree(table, rank);
        mReporter.PopTo(depth);
        table.PushRight(rank);
    }
}

void AllSetGrowth::GrowTree(const HeaderTable& table, Rank rank) {
    if (table.FollowChain(rank, mMinSupport, mItems) == kNoNode) {
        return mReporter.OutputSinglePath(mItems);
    }
    // The chain gathered above is dropped here: counting starts again from the top of the tree, so
    // that the chain's items are ranked with those of the branches.
    mEngine.CountFreqItems(table, table.GetTree(rank), mItems);
    if (mItems.empty()) return;
    if (mItems.size() == 1) return mReporter.OutputOnePattern(mItems.front());

    mBuckets.Reset(mItems);
    mEngine.BucketCountAFOPT(mBuckets);
    mBuckets.bucket_count(mMinSupport, mReporter);
    // With at most 10 items, the buckets have already reported every combination.
    if (mBuckets.GetFirstRank() == 0) return;

    HeaderTable& next = mEngine.GetTable(mReporter.GetDepth());
    next.Reset(mItems, mBuckets.GetFirstRank());
    mEngine.BuildNewTree(next);
    DepthAFOPTGrowthAll(next);
}

}  // namespace kav::Afopt
