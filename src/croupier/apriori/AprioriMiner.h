#pragma once

#include <optional>

#include "croupier/apriori/AprioriTree.h"

namespace kav {

class Croupier;

/// Mines the frequent sets of a borrowed database level by level, up to a maximum length. Call
/// `BuildTree`, `MineOnline` and `ChopDownTree`, in that order.
class AprioriMiner {
public:
    AprioriMiner(const Database& db, uint32_t minSupport, uint32_t maxLength)
        : mDatabase(db), mMinSupport(minSupport), mMaxLength(maxLength) {}

    void BuildTree();
    /// Hands the sets to the croupier's callbacks, `capacity` at a time.
    void MineOnline(Croupier& croupier, size_t capacity) const;
    void ChopDownTree() { mTree.reset(); }

    /// The length of the longest frequent set, or one more.
    uint32_t GetNumLevelsBuilt() const { return mNumLevelsBuilt; }

private:
    const Database& mDatabase;
    uint32_t mMinSupport;
    uint32_t mMaxLength;
    std::optional<AprioriTree> mTree;
    uint32_t mNumLevelsBuilt = 0;
};

}  // namespace kav
