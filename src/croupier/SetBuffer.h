#pragma once

#include <algorithm>
#include <utility>

#include "croupier/Croupier.h"

namespace kav {

/// Collects a miner's sets, and hands them to the croupier whenever it is full and at the end.
class SetBuffer {
public:
    SetBuffer(Croupier& croupier, size_t capacity) : mCroupier(croupier), mCapacity(capacity) {}

    /// The capacity never shrinks: memory that an earlier buffer took counts as used, but is there
    /// to be used again.
    void GrowTo(size_t capacity) { mCapacity = std::max(mCapacity, capacity); }

    void Add(ItemSetPtr set) {
        mSets.push_back(std::move(set));
        if (mSets.size() >= mCapacity) mCroupier.MinerIsErVolVanCBFunc(std::exchange(mSets, {}));
    }

    void Finish() { mCroupier.MinerIsErMooiKlaarMeeCBFunc(std::exchange(mSets, {})); }

private:
    Croupier& mCroupier;
    size_t mCapacity;
    ItemSetList mSets;
};

}  // namespace kav
