/*
 * Finds the rows that hold all given items by intersecting bitmaps in two steps. The summaries of
 * the items are combined first, and only stripes in which each item has some row are then
 * intersected in full. Flip keeps bitmap and summary in step, which the search relies on.
 */
#include "blocks/dwisk/codetable/coverpartial/cache/ItemBitmaps.h"

#include "qtils/Cpu.h"

namespace kav {

ItemBitmaps::ItemBitmaps(size_t numItems, size_t numRows)
    : mNumItems(numItems),
      mNumStripes((numRows + Stripe::kBits - 1) / Stripe::kBits),
      mStripes(numItems * mNumStripes),
      mSummary(numItems * WordsFor(mNumStripes)) {}

void ItemBitmaps::Flip(Item item, uint32_t row) {
    const size_t stripe = row / Stripe::kBits;
    Stripe& rows = mStripes[item * mNumStripes + stripe];
    rows.Flip(row % Stripe::kBits);
    uint64_t& summary = mSummary[stripe / kWordBits * mNumItems + item];
    // The bit is recomputed from the whole stripe, since clearing one row may leave others in it.
    summary = rows.IsZero() ? summary & ~BitOf(stripe) : summary | BitOf(stripe);
}

void ItemBitmaps::FindRows(std::span<const Item> items, RowList& rows) const {
    Cpu::RunVectorised([&] {
        for (size_t w = 0; w < WordsFor(mNumStripes); ++w) {
            uint64_t promising = ~uint64_t{0};
            // Summary bits past the last stripe are never set, so the first item already clears
            // them here; an empty item list would not.
            for (const Item item : items) promising &= mSummary[w * mNumItems + item];
            ForEachBit(promising, w * kWordBits,
                       [&](size_t stripe) { FindRowsInStripe(items, stripe, rows); });
        }
    });
}

inline void ItemBitmaps::FindRowsInStripe(std::span<const Item> items, size_t stripe,
                                          RowList& rows) const {
    Stripe common = mStripes[items[0] * mNumStripes + stripe];
    for (const Item item : items.subspan(1)) common &= mStripes[item * mNumStripes + stripe];
    // Items can share a stripe without sharing a row, as with rows 3 and 7.
    if (common.IsZero()) return;
    for (size_t w = 0; w < Stripe::kBits / kWordBits; ++w) {
        ForEachBit(common.words[w], stripe * Stripe::kBits + w * kWordBits,
                   [&](uint32_t row) { rows.push_back(row); });
    }
}

}  // namespace kav
