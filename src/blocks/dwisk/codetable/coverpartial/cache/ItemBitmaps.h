#pragma once

#include <span>
#include <vector>

#include "qtils/Bits.h"
#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Per item a bitmap of the rows that hold it; all start empty. A bitmap is cut into stripes, and a
/// summary tells which of them hold any row, so that a search passes over most without a look.
class ItemBitmaps {
public:
    ItemBitmaps() = default;
    ItemBitmaps(size_t numItems, size_t numRows);

    void Flip(Item item, uint32_t row);

    /// Appends the rows that hold all the items, of which there is at least one.
    void FindRows(std::span<const Item> items, RowList& rows) const;

private:
    using Stripe = WideWord<4>;

    void FindRowsInStripe(std::span<const Item> items, size_t stripe, RowList& rows) const;

    size_t mNumItems = 0;
    size_t mNumStripes = 0;
    std::vector<Stripe> mStripes;    ///< Item by item.
    std::vector<uint64_t> mSummary;  ///< For every 64 stripes a word per item.
};

}  // namespace kav
