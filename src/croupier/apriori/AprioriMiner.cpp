/*
 * Grows the tree until the length limit, the longest row or a lack of candidates ends it, then
 * sends its sets through a buffer to the croupier.
 */
#include "croupier/apriori/AprioriMiner.h"

#include "croupier/SetBuffer.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {

void AprioriMiner::BuildTree() {
    PrintAbove(1, " * Mining:\t\tin progress... (building tree)\r");
    mTree.emplace(mDatabase, mMinSupport);
    for (uint32_t level = 2; level <= mMaxLength; ++level) {
        PrintAbove(1, " * Mining:\t\tin progress... (level %u)\t\t\t\r", level);
        if (level > mDatabase.GetMaxSetLength() || !mTree->AddLevel()) break;
    }
    // Kept apart from the tree, so that the count outlives ChopDownTree.
    mNumLevelsBuilt = mTree->GetNumLevels();
}

void AprioriMiner::MineOnline(Croupier& croupier, size_t capacity) const {
    PrintAbove(1, " * Mining:\t\tin progress... (gathering itemsets)\r");
    SetBuffer buffer(mDatabase, croupier, capacity);
    mTree->MineItemSets(buffer);
}

}  // namespace kav
