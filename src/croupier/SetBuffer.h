#pragma once

#include <algorithm>
#include <span>
#include <utility>

#include "croupier/Croupier.h"
#include "zaro/db/Database.h"

namespace kav {

/// Makes a miner's patterns into item sets of the database, and hands those to the croupier
/// whenever it is full and at the end.
class SetBuffer {
public:
    SetBuffer(const Database& db, Croupier& croupier, size_t capacity)
        : mDatabase(db),
          mAlphabetBound(db.GetAlphabetBound()),
          mCroupier(croupier),
          mCapacity(capacity) {}

    /// The capacity never shrinks: memory that an earlier buffer took counts as used, but is there
    /// to be used again.
    void GrowTo(size_t capacity) { mCapacity = std::max(mCapacity, capacity); }

    /// The set gets its standard length here, since some orders sort on it.
    void Add(std::span<const Item> items, uint32_t support, uint32_t numRows) {
        mSets.push_back(ItemSet::Create(mDatabase.GetDataType(), items, mAlphabetBound,
                                        {.support = support, .numOccs = numRows}));
        mDatabase.CalcStdLength(*mSets.back());
        if (mSets.size() >= mCapacity) mCroupier.MinerIsErVolVanCBFunc(std::exchange(mSets, {}));
    }

    void Finish() { mCroupier.MinerIsErMooiKlaarMeeCBFunc(std::exchange(mSets, {})); }

private:
    const Database& mDatabase;
    size_t mAlphabetBound;
    Croupier& mCroupier;
    size_t mCapacity;
    ItemSetList mSets;
};

}  // namespace kav
