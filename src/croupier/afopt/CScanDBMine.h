#pragma once

#include "croupier/afopt/Buckets.h"
#include "croupier/afopt/Data.h"
#include "croupier/afopt/HeaderTable.h"

namespace kav::Afopt {

/// The two passes over the database: `ScanDBCountFreqItems`, and then one of the others.
class CScanDBMine {
public:
    explicit CScanDBMine(Data& data) : mData(data) {}

    Ranking ScanDBCountFreqItems(uint32_t minSupport);

    // What the first pass has seen.
    Counts GetDbSize() const { return mDbSize; }
    size_t GetMaxRowLength() const { return mMaxRowLength; }
    size_t GetItemBound() const { return mItemBound; }

    /// For a ranking that lies in the buckets altogether.
    void ScanDBBucketCount(std::span<const ITEM_COUNTER> ranking, Buckets& buckets);
    // These put the rows in the table's trees; the second counts them in the buckets as well.
    void ScanDBBuildCondDB(HeaderTable& table);
    void ScanDBBuildCondDB(HeaderTable& table, Buckets& buckets);

private:
    /// Calls `take(ranks, counts)` for every row, with the ascending ranks of its ranked items.
    template <class Take>
    void ScanRanks(std::span<const ITEM_COUNTER> ranking, Take take);

    Data& mData;
    Counts mDbSize;
    size_t mMaxRowLength = 0;
    size_t mItemBound = 0;
};

}  // namespace kav::Afopt
