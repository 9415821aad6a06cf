/*
 * Packs sets into buckets by the first component of their sort key, then rebuilds, sorts and
 * writes one bucket after the other, by ascending key. Sets of different buckets need no
 * comparing, so this gives the order of one full sort. Records and items run parallel within a
 * bucket, so Add and Unpack must agree on the layout.
 */
#include "zaro/isc/BucketSorter.h"

#include <algorithm>

#include "zaro/db/Database.h"
#include "zaro/isc/IscOrder.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {

size_t BucketSorter::MemUsage(ItemSetType type, uint32_t length) {
    const size_t itemBytes = type == ItemSetType::BM128 ? sizeof(Bitmap128) : length * sizeof(Item);
    // For 10 items of 16 bits, the record takes 12 bytes and the items 20, which makes 64.
    return 2 * (sizeof(Record) + itemBytes);  // A growing vector doubles.
}

void BucketSorter::Add(const ItemSet& set) {
    // Unsorted and random orders have no key to compare, so their sets share bucket 0.
    const bool compares = mOrder != IscOrderType::Unsorted && mOrder != IscOrderType::Random;
    Bucket& bucket = mBuckets[compares ? SortKeyOf(mOrder, set).front() : 0];
    bucket.records.push_back({set.support, set.numOccs, set.GetLength()});
    if (mDatabase.GetDataType() == ItemSetType::BM128) {
        bucket.bitmaps.push_back(ItemsOf<ItemSetType::BM128>(set));
    } else {
        set.GetValuesIn(mItems);
        bucket.items.insert(bucket.items.end(), mItems.begin(), mItems.end());
    }
}

void BucketSorter::WriteTo(IscFile& file) {
    std::vector<uint64_t> keys;
    for (const auto& [key, bucket] : mBuckets) keys.push_back(key);
    std::ranges::sort(keys);
    for (const uint64_t key : keys) {
        // Extracting takes the bucket out of the map, so its packed form is freed before the sets
        // are sorted and written.
        ItemSetList sets = Unpack(mBuckets.extract(key).mapped());
        // The standard length is not kept: where it counts, it is the same throughout a bucket.
        ItemSet::SortItemSetArray(sets, mOrder);
        file.WriteItemSets(sets);
    }
}

ItemSetList BucketSorter::Unpack(const Bucket& bucket) const {
    const ItemSetType type = mDatabase.GetDataType();
    const size_t alphabetBound = mDatabase.GetAlphabetBound();
    std::span<const Item> items = bucket.items;
    ItemSetList sets;
    sets.reserve(bucket.records.size());
    for (const Record& record : bucket.records) {
        if (type == ItemSetType::BM128) {
            // One set is added per record, so sets.size() is the index of the current record.
            sets.push_back(std::make_unique<BM128ItemSet>(bucket.bitmaps[sets.size()],
                                                          alphabetBound, ItemSetCounts{}));
        } else {
            sets.push_back(ItemSet::Create(type, items.first(record.length), alphabetBound));
            items = items.subspan(record.length);
        }
        sets.back()->support = record.support;
        sets.back()->numOccs = record.numOccs;
    }
    return sets;
}

}  // namespace kav
