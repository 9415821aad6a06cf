#pragma once

#include <algorithm>
#include <vector>

#include "zaro/itemstructs/ItemStore.h"

namespace kav {

/// Many masks back to back in memory. A mask keeps the room it was inserted with, so `Store` may
/// only replace it by a subset of that first mask. A view is valid until `Insert` or `Erase`, and
/// is not to be passed to those two.
template <ItemSetType T>
class CoverMaskArray {
public:
    size_t Size() const { return mSlots.size(); }

    /// Room for this many masks with this many values (items or words) in all.
    void Reserve(size_t numMasks, size_t numValues) {
        mSlots.reserve(numMasks);
        data.reserve(numValues);
    }

    ItemView<T> operator[](size_t index) const {
        return ItemView<T>({data.data() + mSlots[index].offset, mSlots[index].length});
    }

    void Store(size_t index, ItemView<T> mask) {
        std::ranges::copy(mask.GetData(), data.begin() + mSlots[index].offset);
        mSlots[index].length = mask.GetData().size();
    }

    /// Inserts before the mask at `index`; `Size()` appends.
    void Insert(size_t index, ItemView<T> mask) {
        const auto values = mask.GetData();
        const size_t offset = StartOf(index);
        data.insert(data.begin() + offset, values.begin(), values.end());
        for (size_t i = index; i < Size(); ++i) mSlots[i].offset += values.size();
        mSlots.insert(mSlots.begin() + index, {offset, values.size()});
    }

    void Erase(size_t index) {
        const size_t room = StartOf(index + 1) - StartOf(index);
        data.erase(data.begin() + StartOf(index), data.begin() + StartOf(index + 1));
        mSlots.erase(mSlots.begin() + index);
        for (size_t i = index; i < Size(); ++i) mSlots[i].offset -= room;
    }

private:
    struct Slot {
        size_t offset : 44;
        size_t length : 20;
    };

    size_t StartOf(size_t index) const {
        return index < Size() ? mSlots[index].offset : data.size();
    }

    std::vector<std::conditional_t<T == ItemSetType::Uint16, Item, uint32_t>> data;
    std::vector<Slot> mSlots;
};

/// The 128-bit masks are values, and need no slots.
template <>
class CoverMaskArray<ItemSetType::BM128> {
public:
    size_t Size() const { return masks.size(); }
    void Reserve(size_t numMasks, size_t /*numValues*/) { masks.reserve(numMasks); }
    Bitmap128 operator[](size_t index) const { return masks[index]; }
    void Store(size_t index, Bitmap128 mask) { masks[index] = mask; }
    void Insert(size_t index, Bitmap128 mask) { masks.insert(masks.begin() + index, mask); }
    void Erase(size_t index) { masks.erase(masks.begin() + index); }

private:
    std::vector<Bitmap128> masks;
};

}  // namespace kav
