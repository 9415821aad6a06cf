#include <algorithm>
#include <bit>

#include "qtils/RandomUtils.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

struct SortEntry {
    SortKey key;
    size_t index;
};

/// The highest bit of the word in which the entries differ; 0 when they all agree.
uint64_t TopDifference(std::span<const SortEntry> entries, size_t word) {
    uint64_t differences = 0;
    for (const SortEntry& entry : entries) differences |= entry.key[word] ^ entries[0].key[word];
    return std::bit_floor(differences);
}

/// Moves the entries that lack the bit to the front, and counts them. It swaps whether or not it
/// has to, because a branch here would be guessed wrong half the time.
size_t Partition(std::span<SortEntry> entries, size_t word, uint64_t bit) {
    size_t numLow = 0;
    for (SortEntry& entry : entries) {
        const bool isLow = (entry.key[word] & bit) == 0;
        std::swap(entry, entries[numLow]);
        numLow += isLow;
    }
    return numLow;
}

/// A binary radix sort of entries whose keys agree before `word`. Short runs, and runs of equal
/// keys, are left to the comparison.
void RadixSort(std::span<SortEntry> entries, size_t word, const auto& goesBefore) {
    constexpr size_t kShortRun = 4;
    if (entries.size() <= kShortRun || word == std::tuple_size_v<SortKey>) {
        std::ranges::sort(entries, goesBefore);
    } else if (const uint64_t bit = TopDifference(entries, word); bit == 0) {
        RadixSort(entries, word + 1, goesBefore);
    } else {
        const size_t numLow = Partition(entries, word, bit);
        RadixSort(entries.first(numLow), word, goesBefore);
        RadixSort(entries.subspan(numLow), word, goesBefore);
    }
}

/// Gives what `MergeSort` gives with the order's comparator, but hardly visits the sets.
void SortByKeys(ItemSetList& sets, IscOrderType order) {
    std::vector<SortEntry> entries;
    entries.reserve(sets.size());
    for (const ItemSetPtr& set : sets) entries.push_back({SortKeyOf(order, *set), entries.size()});
    RadixSort(entries, 0, [&](const SortEntry& a, const SortEntry& b) {
        if (const auto keys = a.key <=> b.key; keys != 0) return keys < 0;
        const int rest = CompareBeyondKey(order, *sets[a.index], *sets[b.index]);
        return rest != 0 ? rest < 0 : a.index > b.index;
    });
    ItemSetList sorted;
    sorted.reserve(sets.size());
    for (const SortEntry& entry : entries) sorted.push_back(std::move(sets[entry.index]));
    sets = std::move(sorted);
}

/// Merges the sorted runs before and from `middle`; a tie goes to the second.
void MSortMerge(std::span<ItemSetPtr> sets, size_t middle, ItemSetComparator goesBefore,
                ItemSetList& buffer) {
    buffer.resize(middle);
    std::ranges::move(sets.first(middle), buffer.begin());
    for (size_t left = 0, right = middle, to = 0; left < middle; ++to) {
        const bool takesLeft = right == sets.size() || goesBefore(*buffer[left], *sets[right]);
        sets[to] = std::move(takesLeft ? buffer[left++] : sets[right++]);
    }
}

void MSortMergeSort(std::span<ItemSetPtr> sets, ItemSetComparator goesBefore, ItemSetList& buffer) {
    if (sets.size() < 2) return;
    const size_t middle = (sets.size() + 1) / 2;
    MSortMergeSort(sets.first(middle), goesBefore, buffer);
    MSortMergeSort(sets.subspan(middle), goesBefore, buffer);
    MSortMerge(sets, middle, goesBefore, buffer);
}

}  // namespace

void ItemSet::SortItemSetArray(ItemSetList& sets, IscOrderType order) {
    if (order == IscOrderType::Random) {
        RandomUtils::PermuteArray(sets);
    } else if (order != IscOrderType::Unsorted && sets.size() > 1) {
        SortByKeys(sets, order);
    }
}

void ItemSetCollection::SortLoaded(IscOrderType order) {
    ItemSetList& sets = EditLoaded();
    AnnounceSorting(order, sets.size(), [&] { ItemSet::SortItemSetArray(sets, order); });
    mHeader.order = order;
}

void ItemSetCollection::RandomizeOrder() { RandomUtils::PermuteArray(EditLoaded()); }

void ItemSetCollection::MergeSort(std::span<ItemSetPtr> sets, ItemSetComparator goesBefore) {
    ItemSetList buffer;
    MSortMergeSort(sets, goesBefore, buffer);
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
