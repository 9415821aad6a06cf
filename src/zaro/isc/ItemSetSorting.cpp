#include <algorithm>

#include "qtils/RandomUtils.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

struct SortEntry {
    SortKey key;
    size_t index;
};

/// Gives what `MergeSort` gives with the order's comparator, but hardly visits the sets.
void SortByKeys(ItemSetList& sets, IscOrderType order) {
    std::vector<SortEntry> entries;
    entries.reserve(sets.size());
    for (const ItemSetPtr& set : sets) entries.push_back({SortKeyOf(order, *set), entries.size()});
    std::ranges::sort(entries, [&](const SortEntry& a, const SortEntry& b) {
        if (const auto keys = a.key <=> b.key; keys != 0) return keys < 0;
        const int rest = CompareBeyondKey(order, *sets[a.index], *sets[b.index]);
        return rest != 0 ? rest < 0 : a.index > b.index;
    });
    ItemSetList sorted;
    sorted.reserve(sets.size());
    for (const SortEntry& entry : entries) sorted.push_back(std::move(sets[entry.index]));
    sets = std::move(sorted);
}

}  // namespace

void ItemSet::SortItemSetArray(ItemSetList& sets, IscOrderType order) {
    if (order == IscOrderType::Random) {
        RandomUtils::PermuteArray(sets);
    } else if (order != IscOrderType::Unsorted) {
        SortByKeys(sets, order);
    }
}

void ItemSetCollection::SortLoaded(IscOrderType order) {
    ItemSetList& sets = EditLoaded();
    if (order == IscOrderType::Random) {
        PrintAbove(1, " * Randomizing order:\tin progress...");
        RandomizeOrder();
        PrintAbove(1, "\r * Randomizing order:\tdone           \n");
    } else if (order != IscOrderType::Unsorted && !sets.empty()) {
        PrintAbove(1, " * Sorting sets:\tin progress...");
        ItemSet::SortItemSetArray(sets, order);
        PrintAbove(1, "\r * Sorting sets:\tsorted on %s\n", DescribeOrder(order));
    }
    mHeader.order = order;
}

void ItemSetCollection::RandomizeOrder() { RandomUtils::PermuteArray(EditLoaded()); }

void ItemSetCollection::MergeSort(std::span<ItemSetPtr> sets, ItemSetComparator goesBefore) {
    std::ranges::reverse(sets);
    std::ranges::stable_sort(sets, goesBefore, &ItemSetPtr::operator*);
}

void ItemSetCollection::BubbleSort(ItemSetComparator goesBefore) {
    ItemSetList& sets = EditLoaded();
    for (size_t end = sets.size(); end > 1; --end) {
        for (size_t i = 1; i < end; ++i) {
            if (goesBefore(*sets[i], *sets[i - 1])) std::swap(sets[i], sets[i - 1]);
        }
    }
}

}  // namespace kav
