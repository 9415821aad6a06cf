/*
 * Counts the single items in one pass over the rows, then lets the root node grow further levels
 * from the re-coded rows in `mRows`.
 */
#include "croupier/apriori/AprioriTree.h"

#include "croupier/SetBuffer.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

AprioriNode FindFrequentItems(const Database& db, uint32_t minSupport) {
    std::vector<AprioriNode::Extension> candidates(db.GetAlphabetBound());
    for (size_t item = 0; item < candidates.size(); ++item) {
        candidates[item].item = static_cast<Item>(item);
    }
    AprioriNode root(candidates);
    std::vector<Item> items;
    for (const ItemSetPtr& row : db.GetRows()) {
        row->GetValuesIn(items);
        // Before pruning, an item's place equals its number, so a row can be counted as it is.
        root.CountRow(items, 0);
    }
    root.PruneLevel(minSupport);
    return root;
}

}  // namespace

// `mRows` borrows the root's pruned items, so `mRoot` must be declared, and thereby initialised,
// before it.
AprioriTree::AprioriTree(const Database& db, uint32_t minSupport)
    : mMinSupport(minSupport), mRoot(FindFrequentItems(db, minSupport)), mRows(db, mRoot) {}

bool AprioriTree::AddLevel() {
    if (!mRoot.AddLevel(mRows, mNumLevels, mMinSupport)) return false;
    ++mNumLevels;
    return true;
}

void AprioriTree::MineItemSets(SetBuffer& buffer) const {
    std::vector<Item> prefix;
    mRoot.MineItemSets(prefix, [&](std::span<const Item> items, uint32_t support) {
        buffer.Add(items, support, /*numRows=*/support);
    });
    buffer.Finish();
}

}  // namespace kav
