#pragma once

#include <deque>

#include "croupier/afopt/Buckets.h"
#include "croupier/afopt/HeaderTable.h"

namespace kav::Afopt {

/// The step down that every growth takes: from one tree of a level to the next level.
/// `CountFreqItems` reads the tree, and the other operations work on the tree last read.
class CAFOPTMine {
public:
    explicit CAFOPTMine(uint32_t minSupport) : mMinSupport(minSupport) {}

    /// The table for the level below a prefix of this length. Its memory is used over and over.
    HeaderTable& GetTable(size_t depth);

    /// Ranks the frequent items of the tree that starts with `first` and its siblings.
    void CountFreqItems(const HeaderTable& table, NodeId first, Ranking& ranking);

    /// Counts the tree's rows in the buckets.
    void BucketCountAFOPT(Buckets& buckets);
    /// Stores the tree's rows in a new table, reduced to that table's items.
    void BuildNewTree(HeaderTable& table);

private:
    /// A node of the tree. The first visit stands for a root above them all, and every other comes
    /// after that of its parent.
    struct Visit {
        NodeId node;
        uint32_t parent;
        Counts counts;
        Rank rank;
        uint16_t mask;  ///< The bucket of the rows that end here.
    };

    void ReadTree(const HeaderTable& table, NodeId first);
    void MapRanks(std::span<const ITEM_COUNTER> ranking);
    void KeepMappedNodes();

    uint32_t mMinSupport;
    std::deque<HeaderTable> mTables;

    std::vector<Visit> mVisitStore;
    std::span<Visit> mVisits;
    // These are indexed by the ranks of the tree's own level.
    std::vector<Counts> mItemCounts;
    std::vector<Rank> mNewRanks;
    std::vector<uint16_t> mBits;
    std::vector<Rank> mRow;
};

}  // namespace kav::Afopt
