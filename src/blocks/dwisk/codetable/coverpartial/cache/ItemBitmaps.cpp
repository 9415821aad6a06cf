#include "blocks/dwisk/codetable/coverpartial/cache/ItemBitmaps.h"

#include <algorithm>

#include "qtils/Cpu.h"

namespace kav {

ItemBitmaps::ItemBitmaps(size_t numItems, size_t numRows) {
    constexpr size_t kRowsPerStep = kStripesPerStep * Stripe::kBits;
    mStripesPerItem = (numRows + kRowsPerStep - 1) / kRowsPerStep * kStripesPerStep;
    mStripes.resize(numItems * mStripesPerItem);
}

void ItemBitmaps::FindRows(std::span<const Item> items, RowList& rows) const {
    Cpu::RunVectorised([&] {
        for (size_t stripe = 0; stripe < mStripesPerItem; stripe += kStripesPerStep) {
            FindRowsInStep(items, stripe, rows);
        }
    });
}

inline void ItemBitmaps::FindRowsInStep(std::span<const Item> items, size_t firstStripe,
                                        RowList& rows) const {
    const auto stripesOf = [&](Item item) {
        return &mStripes[item * mStripesPerItem + firstStripe];
    };
    Stripe common[kStripesPerStep];
    for (size_t s = 0; s < kStripesPerStep; ++s) common[s] = stripesOf(items[0])[s];
    for (const Item item : items.subspan(1)) {
        for (size_t s = 0; s < kStripesPerStep; ++s) common[s] &= stripesOf(item)[s];
    }
    Stripe any;
    for (const Stripe& stripe : common) any |= stripe;
    if (any.IsZero()) return;
    for (size_t s = 0; s < kStripesPerStep; ++s) {
        for (size_t w = 0; w < Stripe::kBits / kWordBits; ++w) {
            ForEachBit(common[s].words[w], (firstStripe + s) * Stripe::kBits + w * kWordBits,
                       [&](uint32_t row) { rows.push_back(row); });
        }
    }
}

}  // namespace kav
