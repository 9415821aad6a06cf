#pragma once

#include <unordered_map>
#include <vector>

#include "zaro/isc/IscFile.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {

/// Sorts sets on their way from one file to another, exactly as `ItemSet::SortItemSetArray` would.
/// Millions of item-set objects cost more time in memory traffic than in comparisons, so the sets
/// wait packed, in a bucket per value of the order's first criterion, and become objects again one
/// bucket at a time.
class BucketSorter {
public:
    BucketSorter(const Database& db, IscOrderType order) : mDatabase(db), mOrder(order) {}

    /// The most bytes that a set of this length takes while it waits.
    static size_t MemUsage(ItemSetType type, uint32_t length);

    /// Keeps what a file records of the set.
    void Add(const ItemSet& set);
    /// Appends the sets in order, and forgets them.
    void WriteTo(IscFile& file);

private:
    struct Record {
        uint32_t support;
        uint32_t numOccs;
        uint32_t length;
    };

    struct Bucket {
        std::vector<Record> records;
        // The items of one record after the other, in the form that is quickest to restore.
        std::vector<Bitmap128> bitmaps;
        std::vector<Item> items;
    };

    ItemSetList Unpack(const Bucket& bucket) const;

    const Database& mDatabase;
    IscOrderType mOrder;
    std::unordered_map<uint64_t, Bucket> mBuckets;
    std::vector<Item> mItems;
};

}  // namespace kav
