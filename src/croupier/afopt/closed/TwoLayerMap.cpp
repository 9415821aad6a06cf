/*
 * Merges the registered closed sets into one summary per item and support slot, and asks those
 * summaries whether a candidate may have a longer registered superset. Registering a set widens
 * the summary of each of its items. A query intersects the signatures found under the candidate's
 * items, and stops with 0 at the first item that rules a superset out.
 */
#include "croupier/afopt/closed/TwoLayerMap.h"

namespace kav::Afopt {

TwoLayerMap::TwoLayerMap(const Ranking& ranking, size_t itemBound, uint32_t minSupport)
    : mMinSupport(minSupport), mItems(itemBound) {
    for (const ITEM_COUNTER& counter : ranking) {
        // No set that holds an item has more support than the item: with a minimum of 10 and an
        // item support of 14, supports 10 to 14 need 5 slots.
        mItems[counter.item].numSlots =
            std::min(counter.counts.support - minSupport + 1, kMaxSlots);
    }
}

TwoLayerMap::Summary TwoLayerMap::Summarise(std::span<const Item> items) {
    Summary summary{.maxLength = static_cast<uint16_t>(items.size())};
    for (const Item item : items) {
        summary.signature |= SignatureOf(item);
        summary.smallest = std::min(summary.smallest, item);
        summary.largest = std::max(summary.largest, item);
    }
    return summary;
}

Signature TwoLayerMap::BoundSupersets(std::span<const Item> items, uint32_t support) const {
    const Summary candidate = Summarise(items);
    const uint32_t slot = SlotOf(support);
    Signature bound = ~Signature{0};
    for (const Item item : items) {
        if (mItems[item].slots.empty()) return 0;
        const Summary& found = mItems[item].slots[slot];
        if (!found.MayHoldSupersetOf(candidate)) return 0;
        bound &= found.signature;
    }
    return bound;
}

void TwoLayerMap::update_suplen_map(std::span<const Item> items, uint32_t support) {
    const Summary added = Summarise(items);
    // Supports that lie kMaxSlots apart share a slot, such as 10 and 10010 with a minimum of 10;
    // that only widens the summary.
    const uint32_t slot = SlotOf(support);
    for (const Item item : items) {
        ItemSlots& entry = mItems[item];
        if (entry.slots.empty()) entry.slots.resize(entry.numSlots);
        Summary& found = entry.slots[slot];
        found = {found.signature | added.signature, std::max(found.maxLength, added.maxLength),
                 std::min(found.smallest, added.smallest), std::max(found.largest, added.largest)};
    }
}

}  // namespace kav::Afopt
