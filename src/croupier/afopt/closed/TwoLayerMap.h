#pragma once

#include <span>
#include <vector>

#include "croupier/afopt/ItemCounter.h"
#include "croupier/afopt/closed/Signature.h"

namespace kav::Afopt {

/// Per item and per support, a summary of the closed sets found so far. It is a filter: it clears
/// many candidates without a search, and never one that a found set of equal support contains.
class TwoLayerMap {
public:
    TwoLayerMap(const Ranking& ranking, size_t itemBound, uint32_t minSupport);

    /// Holds the signature of every longer set that was registered with these items and this
    /// support; 0 when there can be none.
    Signature BoundSupersets(std::span<const Item> items, uint32_t support) const;
    /// Registers a closed set.
    void update_suplen_map(std::span<const Item> items, uint32_t support);
    /// For an item that no later candidate holds.
    void Release(Item item) { mItems[item].slots = std::vector<Summary>(); }

private:
    static constexpr uint32_t kMaxSlots = 10000;

    struct Summary {
        Signature signature = 0;
        uint16_t maxLength = 0;
        Item smallest = kNoItem;
        Item largest = 0;

        bool MayHoldSupersetOf(const Summary& set) const {
            return maxLength > set.maxLength && smallest <= set.smallest &&
                   largest >= set.largest && HoldsAll(signature, set.signature);
        }
    };

    struct ItemSlots {
        uint32_t numSlots = 0;
        std::vector<Summary> slots;  ///< Empty until the first registration.
    };

    static Summary Summarise(std::span<const Item> items);
    /// An item with fewer slots has no support that would go beyond them.
    uint32_t SlotOf(uint32_t support) const { return (support - mMinSupport) % kMaxSlots; }

    uint32_t mMinSupport;
    std::vector<ItemSlots> mItems;
};

}  // namespace kav::Afopt
