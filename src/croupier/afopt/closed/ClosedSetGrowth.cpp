#include "croupier/afopt/closed/ClosedSetGrowth.h"

namespace kav::Afopt {
namespace {

/// Whether every row of the next item also holds this one. Then the next starts no closed set.
bool CoversNextItem(const HeaderTable& table, Rank rank) {
    const AFOPT_NODE& first = table.GetNode(table.GetTree(rank));
    return first.rank == rank + 1 &&
           first.counts.support == table.GetItems()[first.rank].counts.support;
}

}  // namespace

ClosedSetGrowth::ClosedSetGrowth(const CParameters& parameters, size_t numItems, size_t itemBound,
                                 PatternReporter& reporter)
    : mMinSupport(parameters.minSupport),
      mReporter(reporter),
      mEngine(mMinSupport),
      mFound(parameters, numItems, itemBound) {}

void ClosedSetGrowth::Run(CScanDBMine& scanner, const Ranking& ranking) {
    const uint32_t dbSupport = scanner.GetDbSize().support;
    mItems = ranking;
    ExtendCommonPrefix(dbSupport);
    GrowCommonPrefix(dbSupport, [&](HeaderTable& table) { scanner.ScanDBBuildCondDB(table); });
}

Subtree ClosedSetGrowth::CFIDepthAFOPTGrowth(HeaderTable& table) {
    const size_t depth = mReporter.GetDepth();
    mFound.InsertActiveNode(depth);
    bool skip = false;
    for (Rank rank = 0; rank < table.GetNumTrees(); ++rank) {
        const ITEM_COUNTER& item = table.GetItems()[rank];
        mReporter.Push(item.item);
        if (!skip && !PrunedByExistCFI(item.counts)) {
            mFound.FinishEntry(item.item, item.counts.support, GrowTree(table, rank));
        }
        mReporter.PopTo(depth);
        skip = CoversNextItem(table, rank);
        table.PushRight(rank);
    }
    return mFound.WriteInternalNode();
}

Subtree ClosedSetGrowth::GrowTree(const HeaderTable& table, Rank rank) {
    const Counts counts = table.GetItems()[rank].counts;
    const NodeId branches = table.FollowChain(rank, mMinSupport, mCommonPrefix);
    mItems.clear();
    if (branches != kNoNode) {
        mEngine.CountFreqItems(table, branches, mItems);
        ExtendCommonPrefix((mCommonPrefix.empty() ? counts : mCommonPrefix.back().counts).support);
    }
    if (mCommonPrefix.empty() || mCommonPrefix.front().counts.support < counts.support) {
        OutputOneClosePat(counts);
    }
    return GrowCommonPrefix(counts.support, [&](HeaderTable& next) { mEngine.BuildNewTree(next); });
}

/// Items that are in all branches are no alternatives, and neither is the last one left.
void ClosedSetGrowth::ExtendCommonPrefix(uint32_t branchSupport) {
    while (mItems.size() == 1 ||
           (!mItems.empty() && mItems.back().counts.support == branchSupport)) {
        mCommonPrefix.push_back(mItems.back());
        mItems.pop_back();
    }
}

/// Reports the common prefix, and grows the alternatives from the trees that `fill` builds.
template <class Fill>
Subtree ClosedSetGrowth::GrowCommonPrefix(uint32_t parentSupport, Fill fill) {
    const size_t numOpen = mFound.GetNumCommonPrefixNodes();
    Subtree below;
    if (mItems.empty()) {
        below = OutputSingleClosePath(parentSupport);
    } else if (OutputCommonPrefix(parentSupport)) {
        HeaderTable& table = mEngine.GetTable(mReporter.GetDepth());
        table.Reset(mItems, mItems.size());
        fill(table);
        below = CFIDepthAFOPTGrowth(table);
    }
    return mFound.WriteCommonPrefixNodes(mFound.GetNumCommonPrefixNodes() - numOpen, below);
}

/// Opens a node for each segment. False when one is pruned, and with it all that would follow.
bool ClosedSetGrowth::OutputCommonPrefix(uint32_t parentSupport) {
    for (std::span<const ITEM_COUNTER> chain = mCommonPrefix; !chain.empty();) {
        const std::optional<Segment> segment = OutputSegment(chain, parentSupport);
        if (!segment) return false;
        mFound.InsertCommonPrefixNode(*segment);
    }
    return true;
}

/// For a common prefix that nothing follows: its last segment is a leaf, which this returns.
Subtree ClosedSetGrowth::OutputSingleClosePath(uint32_t parentSupport) {
    for (std::span<const ITEM_COUNTER> chain = mCommonPrefix; !chain.empty();) {
        const std::optional<Segment> segment = OutputSegment(chain, parentSupport);
        if (!segment) break;
        if (chain.empty()) return mFound.WriteLeafNode(*segment);
        mFound.InsertCommonPrefixNode(*segment);
    }
    return {};
}

/// Moves the chain's leading items of equal support to the prefix, and reports that unless it is
/// pruned.
std::optional<ClosedSetGrowth::Segment> ClosedSetGrowth::OutputSegment(
    std::span<const ITEM_COUNTER>& chain, uint32_t parentSupport) {
    const size_t begin = mReporter.GetDepth();
    const Counts counts = chain.front().counts;
    while (!chain.empty() && chain.front().counts.support == counts.support) {
        mReporter.Push(chain.front().item);
        chain = chain.subspan(1);
    }
    // With its parent's rows, it shares the verdict on its parent.
    if (counts.support < parentSupport && PrunedByExistCFI(counts)) return std::nullopt;
    OutputOneClosePat(counts);
    return Segment{mReporter.GetPrefix().subspan(begin), counts.support};
}

bool ClosedSetGrowth::PrunedByExistCFI(Counts counts) {
    const Signature bound = mFilter.GetBound(counts);
    return HoldsAll(bound, SignatureOf(mReporter.GetPrefix())) &&
           mFound.SearchActiveStack(mReporter.GetPrefix(), counts.support, bound);
}

void ClosedSetGrowth::OutputOneClosePat(Counts counts) {
    mFilter.update_suplen_map(mReporter.GetPrefix(), counts);
    mReporter.OutputPrefix(counts);
}

}  // namespace kav::Afopt
