#include "croupier/afopt/HeaderTable.h"

#include <limits>
#include <utility>

namespace kav::Afopt {

void HeaderTable::Reset(std::span<const ITEM_COUNTER> ranking, size_t numTrees) {
    mItems.assign(ranking.begin(), ranking.end());
    mHeaders.assign(numTrees, {});
    // The place of `kNoNode` holds a rank above all others, which ends every walk along siblings.
    mNodes.assign(1, {.rank = kNoRank});
}

NodeId* HeaderTable::FindLink(NodeId* link, Rank rank) {
    while (mNodes[*link].rank < rank) link = &mNodes[*link].sibling;
    return link;
}

void HeaderTable::InsertTransaction(std::span<const Rank> ranks, Counts counts) {
    if (ranks.size() < 2 || ranks[0] >= mHeaders.size()) return;
    NodeId* link = &mHeaders[ranks[0]].tree;
    for (size_t i = 1; i < ranks.size(); ++i) {
        link = FindLink(link, ranks[i]);
        AFOPT_NODE& node = mNodes[*link];
        if (node.rank != ranks[i]) return AppendChain(*link, ranks.subspan(i), counts);
        node.counts += counts;
        link = &node.child;
    }
}

void HeaderTable::AppendChain(NodeId& link, std::span<const Rank> ranks, Counts counts) {
    if (mNodes.size() + ranks.size() > std::numeric_limits<NodeId>::max()) {
        throw FatalFault("Error: the prefix trees are too large to address");
    }
    // The link is set first, because it may lie in the array that is about to grow.
    const NodeId first = mNodes.size();
    const NodeId sibling = std::exchange(link, first);
    NodeId next = first;
    for (const Rank rank : ranks)
        mNodes.push_back({.counts = counts, .child = ++next, .rank = rank});
    mNodes.back().child = kNoNode;
    mNodes[first].sibling = sibling;
}

NodeId HeaderTable::FollowChain(Rank rank, uint32_t minSupport, Ranking& chain) const {
    chain.clear();
    for (NodeId id = mHeaders[rank].tree; id != kNoNode; id = mNodes[id].child) {
        const AFOPT_NODE& node = mNodes[id];
        if (node.sibling != kNoNode) return id;
        if (node.counts.support < minSupport) break;
        chain.push_back({mItems[node.rank].item, node.rank, node.counts});
    }
    return kNoNode;
}

void HeaderTable::PushRight(Rank rank) {
    NodeId id = std::exchange(mHeaders[rank].tree, kNoNode);
    while (mNodes[id].rank < mHeaders.size()) {
        AFOPT_NODE& node = mNodes[id];
        const NodeId next = node.sibling;
        if (node.child != kNoNode) node.sibling = std::exchange(mHeaders[node.rank].pushed, id);
        id = next;
    }
    if (rank + 1u < mHeaders.size()) MergePushed(rank + 1);
}

void HeaderTable::MergePushed(Rank rank) {
    mParts.assign(1, mHeaders[rank].tree);
    for (NodeId id = mHeaders[rank].pushed; id != kNoNode; id = mNodes[id].sibling) {
        mParts.push_back(mNodes[id].child);
    }
    // In pairs, because sparse data gives thousands of small parts: merged one by one, each would
    // walk along the siblings of all the others.
    for (size_t step = 1; step < mParts.size(); step *= 2) {
        for (size_t i = 0; i + step < mParts.size(); i += 2 * step) {
            MergeTwoTree(mParts[i + step], mParts[i]);
        }
    }
    mHeaders[rank].tree = mParts.front();
}

void HeaderTable::MergeTwoTree(NodeId from, NodeId& into) {
    // A list of work rather than recursion, because a tree is as deep as its longest row.
    MergeSiblings(from, &into);
    while (!mMerges.empty()) {
        const Merge merge = mMerges.back();
        mMerges.pop_back();
        MergeSiblings(merge.from, merge.into);
    }
}

void HeaderTable::MergeSiblings(NodeId from, NodeId* into) {
    while (from != kNoNode) {
        AFOPT_NODE& source = mNodes[from];
        into = FindLink(into, source.rank);
        if (*into == kNoNode) {
            *into = from;
            return;
        }
        const NodeId next = source.sibling;
        AFOPT_NODE& target = mNodes[*into];
        if (target.rank == source.rank) {
            target.counts += source.counts;
            if (source.child != kNoNode) mMerges.push_back({source.child, &target.child});
        } else {
            source.sibling = std::exchange(*into, from);
        }
        from = next;
    }
}

}  // namespace kav::Afopt
