/*
 * Turns one conditional tree into the input of the next level. `ReadTree` flattens the tree into
 * an array of visits, which the later steps use in place of the tree. `BucketCountAFOPT` needs the
 * old ranks and the full counts in that array, so it must run before `BuildNewTree`, which
 * overwrites both.
 */
#include "croupier/afopt/CAFOPTMine.h"

namespace kav::Afopt {

HeaderTable& CAFOPTMine::GetTable(size_t depth) {
    // Callers further up still hold references to their own tables. Growing a deque at its end
    // leaves those valid, which a vector would not.
    if (depth >= mTables.size()) mTables.resize(depth + 1);
    return mTables[depth];
}

void CAFOPTMine::ReadTree(const HeaderTable& table, NodeId first) {
    // One more than the tree can fill, so that a link is written down before it is known to count.
    if (mVisitStore.size() <= table.GetNumNodes()) mVisitStore.resize(table.GetNumNodes() + 1);
    Visit* const visits = mVisitStore.data();
    size_t size = 1;
    const auto enqueue = [&](NodeId node, uint32_t parent) {
        visits[size].node = node;
        visits[size].parent = parent;
        size += node != kNoNode;
    };

    visits[0] = {};
    enqueue(first, 0);
    // The array is its own queue: `size` grows while the loop runs, and a node's children are
    // added only after the node, so parents come first.
    for (uint32_t i = 1; i < size; ++i) {
        const AFOPT_NODE node = table.GetNode(visits[i].node);
        visits[i].counts = node.counts;
        visits[i].rank = node.rank;
        mItemCounts[node.rank] += node.counts;
        enqueue(node.sibling, visits[i].parent);
        enqueue(node.child, i);
    }
    mVisits = {visits, size};
}

void CAFOPTMine::CountFreqItems(const HeaderTable& table, NodeId first, Ranking& ranking) {
    const Ranking& items = table.GetItems();
    mItemCounts.assign(items.size(), {});
    ReadTree(table, first);

    ranking.clear();
    // Siblings and children have higher ranks than the first node, so no lower rank can occur in
    // this tree.
    for (Rank rank = table.GetNode(first).rank; rank < items.size(); ++rank) {
        const Counts counts = mItemCounts[rank];
        if (counts.support >= mMinSupport) ranking.push_back({items[rank].item, rank, counts});
    }
    std::ranges::sort(ranking, [](auto& a, auto& b) { return comp_item_freq_asc(a, b); });
}

void CAFOPTMine::MapRanks(std::span<const ITEM_COUNTER> ranking) {
    mNewRanks.assign(mItemCounts.size(), kNoRank);
    for (Rank rank = 0; rank < ranking.size(); ++rank) mNewRanks[ranking[rank].parentRank] = rank;
}

void CAFOPTMine::BucketCountAFOPT(Buckets& buckets) {
    mBits.assign(mItemCounts.size(), 0);
    const std::span<const ITEM_COUNTER> items = buckets.GetItems();
    for (size_t i = 0; i < items.size(); ++i) mBits[items[i].parentRank] = 1 << i;

    // A node counts all rows that pass through it, and these were put in the parent's bucket
    // before. If 5 rows reach mask 1 and 3 of them go on to a node with mask 3, bucket 1 keeps 2.
    // Bucket 0 may wrap below zero, but it is neither reported nor added to another.
    for (Visit& visit : mVisits.subspan(1)) {
        const uint16_t above = mVisits[visit.parent].mask;
        visit.mask = above | mBits[visit.rank];
        buckets.Move(above, visit.mask, visit.counts);
    }
}

void CAFOPTMine::KeepMappedNodes() {
    // The visits that are kept move to the front, under their new ranks and with the counts of the
    // rows that end at them. The `node` of every old place says which kept visit stands in for it.
    uint32_t numKept = 1;
    // Kept visits never overtake the one being read, but may land on it, so its values are copied
    // first. `kept.node` is left alone, because it still maps that slot's old place for children
    // to come.
    for (size_t i = 1; i < mVisits.size(); ++i) {
        const Counts counts = mVisits[i].counts;
        const Rank rank = mNewRanks[mVisits[i].rank];
        const uint32_t parent = mVisits[mVisits[i].parent].node;
        if (rank == kNoRank) {
            mVisits[i].node = parent;
            continue;
        }
        mVisits[i].node = numKept;
        Visit& kept = mVisits[numKept++];
        kept.parent = parent;
        kept.counts = counts;
        kept.rank = rank;
        // Leaves the parent with the rows that go no further: 5 rows with a kept child of 3 become
        // 2. Rows of a dropped node stay with its nearest kept ancestor.
        mVisits[parent].counts -= counts;
    }
    mVisits = mVisits.first(numKept);
}

void CAFOPTMine::BuildNewTree(HeaderTable& table) {
    MapRanks(table.GetItems());
    KeepMappedNodes();
    for (const Visit& end : mVisits.subspan(1)) {
        if (end.counts.rows == 0) continue;
        mRow.clear();
        for (const Visit* visit = &end; visit != mVisits.data(); visit = &mVisits[visit->parent]) {
            mRow.push_back(visit->rank);
        }
        std::ranges::reverse(mRow);
        // The new ranks follow the supports within this tree, so items can change places along a
        // path, while `InsertTransaction` needs ascending ranks.
        std::ranges::sort(mRow);
        table.InsertTransaction(mRow, end.counts);
    }
}

}  // namespace kav::Afopt
