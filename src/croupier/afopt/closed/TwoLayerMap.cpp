#include "croupier/afopt/closed/TwoLayerMap.h"

namespace kav::Afopt {

TwoLayerMap::TwoLayerMap(const Ranking& ranking, uint32_t minSupport) : mMinSupport(minSupport) {
    for (const ITEM_COUNTER& counter : ranking) {
        if (counter.item >= mItems.size()) mItems.resize(counter.item + 1);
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

bool TwoLayerMap::MayHoldSuperset(std::span<const Item> items, uint32_t support) const {
    const Summary candidate = Summarise(items);
    const uint32_t slot = SlotOf(support);
    return std::ranges::all_of(items, [&](Item item) {
        if (mItems[item].slots.empty()) return false;
        const Summary& found = mItems[item].slots[slot];
        return found.maxLength > candidate.maxLength && found.smallest <= candidate.smallest &&
               found.largest >= candidate.largest && HoldsAll(found.signature, candidate.signature);
    });
}

void TwoLayerMap::update_suplen_map(std::span<const Item> items, uint32_t support) {
    const Summary added = Summarise(items);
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
