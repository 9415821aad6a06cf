#pragma once

#include <span>
#include <vector>

#include "qtils/Bits.h"
#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Per item a bitmap of the rows that hold it; all start empty.
class ItemBitmaps {
public:
    ItemBitmaps() = default;
    ItemBitmaps(size_t numItems, size_t numRows);

    void Flip(Item item, uint32_t row) {
        mStripes[item * mStripesPerItem + row / Stripe::kBits].Flip(row % Stripe::kBits);
    }

    /// Appends the rows that hold all the items, of which there is at least one.
    void FindRows(std::span<const Item> items, RowList& rows) const;

private:
    using Stripe = WideWord<4>;
    /// The stripes of one step, which stay in registers while the items go by.
    static constexpr size_t kStripesPerStep = 4;

    void FindRowsInStep(std::span<const Item> items, size_t firstStripe, RowList& rows) const;

    size_t mStripesPerItem = 0;
    std::vector<Stripe> mStripes;
};

}  // namespace kav
