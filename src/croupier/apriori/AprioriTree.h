#pragma once

#include "croupier/apriori/AprioriNode.h"
#include "croupier/apriori/NodeRows.h"

namespace kav {

class Database;
class SetBuffer;

/// The frequent sets of a database, in a tree whose level k holds those of k items. It
/// starts with the frequent items alone. Every row counts once, whatever its bin size.
class AprioriTree {
public:
    AprioriTree(const Database& db, uint32_t minSupport);

    /// The last level may have been emptied by pruning.
    uint32_t GetNumLevels() const { return mNumLevels; }

    /// Counts and prunes the unions of the longest sets that differ in their last item only. False
    /// when there are none.
    bool AddLevel();

    /// Puts every set in the buffer, depth first, and finishes the buffer.
    void MineItemSets(SetBuffer& buffer) const;

private:
    uint32_t mMinSupport;
    AprioriNode mRoot;
    NodeRows mRows;
    uint32_t mNumLevels = 1;
};

}  // namespace kav
