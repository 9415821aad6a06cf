#pragma once

#include <span>
#include <vector>

#include "croupier/afopt/ItemCounter.h"

namespace kav::Afopt {

/// The index of a node in its header table.
using NodeId = uint32_t;
inline constexpr NodeId kNoNode = 0;

/// A node of a prefix tree, with the counts of the rows that pass through it. Ranks ascend from
/// parent to child and from sibling to sibling.
struct AFOPT_NODE {
    Counts counts;
    NodeId child = kNoNode;
    NodeId sibling = kNoNode;
    Rank rank = 0;
};

/// Where the rows of one item of a level are.
struct HEADER_NODE {
    NodeId tree = kNoNode;    ///< The first of the topmost nodes below the item.
    NodeId pushed = kNoNode;  ///< The subtrees that wait for its turn, linked as siblings.
};

/// One level of the growth: its frequent items, and per item a prefix tree. A row is stored once,
/// without its least frequent item, in that item's tree, and moves on when the item has been mined.
/// So when an item's turn comes, its tree is its whole conditional database.
///
/// All nodes lie in one array, a new chain in consecutive places. None is freed before `Reset`.
class HeaderTable {
public:
    /// Starts a level. Only the first `numTrees` of the items get a tree.
    void Reset(std::span<const ITEM_COUNTER> ranking, size_t numTrees);

    const Ranking& GetItems() const { return mItems; }
    size_t GetNumTrees() const { return mHeaders.size(); }
    size_t GetNumNodes() const { return mNodes.size(); }

    NodeId GetTree(Rank rank) const { return mHeaders[rank].tree; }
    const AFOPT_NODE& GetNode(NodeId node) const { return mNodes[node]; }

    /// Stores a row, given by its ascending ranks, if it has any use for a tree.
    void InsertTransaction(std::span<const Rank> ranks, Counts counts);

    /// Gives `chain` the frequent nodes at the top of the item's tree that have no siblings.
    /// Returns the first of the branches below them; `kNoNode` when nothing frequent is left.
    NodeId FollowChain(Rank rank, uint32_t minSupport, Ranking& chain) const;

    /// Passes the rows of an item that has been mined on to the trees of their next items.
    /// That completes the tree of the next rank, so the ranks take their turns in order.
    void PushRight(Rank rank);

private:
    /// Siblings that have yet to be merged into those that `into` links to.
    struct Merge {
        NodeId from;
        NodeId* into;
    };

    /// The link among these siblings where the rank is, or belongs.
    NodeId* FindLink(NodeId* link, Rank rank);
    void AppendChain(NodeId& link, std::span<const Rank> ranks, Counts counts);
    void MergePushed(Rank rank);
    void MergeTwoTree(NodeId from, NodeId& into);
    void MergeSiblings(NodeId from, NodeId* into);

    Ranking mItems;
    std::vector<HEADER_NODE> mHeaders;
    std::vector<AFOPT_NODE> mNodes;

    std::vector<NodeId> mParts;
    std::vector<Merge> mMerges;
};

}  // namespace kav::Afopt
