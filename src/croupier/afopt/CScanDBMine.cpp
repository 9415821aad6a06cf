/*
 * Reads the database twice. The first pass sums the weight of each item and ranks the frequent
 * ones; the second translates every row into ascending ranks and hands it to the buckets, the
 * trees or both. The second pass relies on the item bound that the first one leaves behind. Each
 * loop runs until the data reports its end, which also rewinds it for the next pass.
 */
#include "croupier/afopt/CScanDBMine.h"

#include "qtils/Format.h"

namespace kav::Afopt {
namespace {

// With a first bucket rank of 4, ranks 1, 4 and 6 give mask 5, as rank 1 has no bit. A row without
// any bucket item goes to bucket 0.
void AddToBuckets(Buckets& buckets, std::span<const Rank> ranks, Counts counts) {
    uint32_t mask = 0;
    for (const Rank rank : ranks) mask |= buckets.BitOf(rank);
    buckets.Add(mask, counts);
}

Ranking RankFrequentItems(std::span<const Counts> itemCounts, uint32_t minSupport) {
    Ranking ranking;
    for (size_t i = 0; i < itemCounts.size(); ++i) {
        const auto item = static_cast<Item>(i);
        if (itemCounts[i].support >= minSupport) ranking.push_back({item, item, itemCounts[i]});
    }
    // The limit also keeps every rank well below `kNoRank`, which marks items without a rank.
    if (ranking.size() > kMaxRankedItems) {
        throw OperationFailure(
            "AfoptMiner", Format("Cannot mine more than %d frequent items.", kMaxRankedItems),
            Format("%d items have a support of %d or more", ranking.size(), minSupport));
    }
    std::ranges::sort(ranking, comp_item_freq_asc);
    return ranking;
}

}  // namespace

Ranking CScanDBMine::ScanDBCountFreqItems(uint32_t minSupport) {
    std::vector<Counts> itemCounts;
    mDbSize = {};
    while (const auto row = mData.getNextTransaction()) {
        mDbSize += row->counts;
        mMaxRowLength = std::max(mMaxRowLength, row->items.size());
        for (const Item item : row->items) {
            if (item >= itemCounts.size()) itemCounts.resize(item + 1);
            itemCounts[item] += row->counts;
        }
    }
    // One more than the largest item seen, so `ScanRanks` can look up any item of the same rows
    // without a range check.
    mItemBound = itemCounts.size();
    return RankFrequentItems(itemCounts, minSupport);
}

template <class Take>
void CScanDBMine::ScanRanks(std::span<const ITEM_COUNTER> ranking, Take take) {
    std::vector<Rank> rankOf(mItemBound, kNoRank);
    for (Rank rank = 0; rank < ranking.size(); ++rank) rankOf[ranking[rank].item] = rank;

    std::vector<Rank> ranks;
    while (const auto row = mData.getNextTransaction()) {
        ranks.clear();
        for (const Item item : row->items) {
            if (rankOf[item] != kNoRank) ranks.push_back(rankOf[item]);
        }
        // Rows come in item order, but the trees need rank order. The row may be empty by now, or
        // hold a single rank; `take` is called all the same, and `InsertTransaction` ignores such
        // rows.
        std::ranges::sort(ranks);
        take(std::span<const Rank>(ranks), row->counts);
    }
}

void CScanDBMine::ScanDBBucketCount(std::span<const ITEM_COUNTER> ranking, Buckets& buckets) {
    ScanRanks(ranking, [&](auto ranks, Counts counts) { AddToBuckets(buckets, ranks, counts); });
}

void CScanDBMine::ScanDBBuildCondDB(HeaderTable& table) {
    ScanRanks(table.GetItems(),
              [&](auto ranks, Counts counts) { table.InsertTransaction(ranks, counts); });
}

// A row can count in both places: with a first bucket rank of 4, ranks 1, 5 and 6 add to the
// bucket of 5 and 6, and are also stored in the tree of rank 1.
void CScanDBMine::ScanDBBuildCondDB(HeaderTable& table, Buckets& buckets) {
    ScanRanks(table.GetItems(), [&](auto ranks, Counts counts) {
        AddToBuckets(buckets, ranks, counts);
        table.InsertTransaction(ranks, counts);
    });
}

}  // namespace kav::Afopt
