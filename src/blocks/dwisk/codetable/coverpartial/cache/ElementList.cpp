/*
 * Keeps the sets, the copies of their items and the length index in step while elements come and
 * go. Callers choose the position, and the index is right only if it lies within the range of the
 * set's length.
 */
#include "blocks/dwisk/codetable/coverpartial/cache/ElementList.h"

namespace kav {

std::optional<uint32_t> ElementList::Find(const ItemSet& set) const {
    const uint32_t length = set.GetLength();
    const uint32_t end = EndOf(length);
    for (uint32_t position = StartOf(length); position < end; ++position) {
        // Compares addresses, so an equal set in another object is not found.
        if (itemSets[position].get() == &set) return position;
    }
    return std::nullopt;
}

uint32_t ElementList::PlaceByCandidateId(const ItemSet& set) const {
    const uint32_t end = EndOf(set.GetLength());
    uint32_t position = StartOf(set.GetLength());
    while (position < end && itemSets[position]->candidateId < set.candidateId) ++position;
    return position;
}

void ElementList::Insert(uint32_t position, ItemSetPtr set) {
    const ValueArray<> items(set->GetValues());
    if (lengthStarts.size() < items.Count()) lengthStarts.resize(items.Count());
    // A set of 3 items raises entries 0, 1 and 2: its own length then ends one later, and shorter
    // ones start one later.
    for (uint32_t shorter = 0; shorter < items.Count(); ++shorter) ++lengthStarts[shorter];
    itemSetMasks.Insert(position, items);
    itemSets.insert(itemSets.begin() + position, std::move(set));
}

void ElementList::Erase(uint32_t position) {
    // The length is read before the items are erased.
    const size_t length = GetItems(position).size();
    for (size_t shorter = 0; shorter < length; ++shorter) --lengthStarts[shorter];
    itemSetMasks.Erase(position);
    itemSets.erase(itemSets.begin() + position);
}

}  // namespace kav
