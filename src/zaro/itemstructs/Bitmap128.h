#pragma once

#include <array>
#include <bit>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Items below 128 as a bitmap with item 0 in the top bit, so that comparing the halves as numbers
/// orders the sets. It is its own `View`. The operations are described in ItemStore.h.
class Bitmap128 {
public:
    using View = Bitmap128;
    static constexpr size_t kCapacity = 128;

    /// The layout of the files: item i is bit `0x80000000 >> i % 32` of word i / 32.
    using Words = std::array<uint32_t, 4>;

    Bitmap128() = default;
    explicit Bitmap128(const Words& words)
        : mFront(uint64_t{words[0]} << 32 | words[1]), mBack(uint64_t{words[2]} << 32 | words[3]) {}

    Words GetWords() const {
        return {static_cast<uint32_t>(mFront >> 32), static_cast<uint32_t>(mFront),
                static_cast<uint32_t>(mBack >> 32), static_cast<uint32_t>(mBack)};
    }

    /// Items 0 to 63 and 64 to 127, each from the top bit down.
    std::array<uint64_t, 2> GetHalves() const { return {mFront, mBack}; }

    uint32_t Count() const { return std::popcount(mFront) + std::popcount(mBack); }
    bool IsEmpty() const { return (mFront | mBack) == 0; }
    bool Has(Item item) const { return Intersects(Of(item)); }

    Item Last() const {
        if (mBack != 0) return static_cast<Item>(127 - std::countr_zero(mBack));
        return mFront != 0 ? static_cast<Item>(63 - std::countr_zero(mFront)) : kNoItem;
    }

    template <class Visitor>
    void ForEach(Visitor visit) const {
        ForEachIn(mFront, 0, visit);
        ForEachIn(mBack, 64, visit);
    }

    bool Equals(View other) const { return mFront == other.mFront && mBack == other.mBack; }
    bool Intersects(View other) const { return CountCommon(other) != 0; }

    bool CanCover(View other) const {
        other.Remove(*this);
        return other.IsEmpty();
    }

    uint32_t CountCommon(View other) const {
        other.Intersect(*this);
        return other.Count();
    }

    /// Unlike the other two stores, this one puts a set after its own extensions.
    int Compare(View other) const {
        if (mFront != other.mFront) return mFront > other.mFront ? -1 : 1;
        if (mBack != other.mBack) return mBack > other.mBack ? -1 : 1;
        return 0;
    }

    void Load(View other) { *this = other; }
    void Clear() { *this = {}; }
    void Set(Item item) { Unite(Of(item)); }
    void UnSet(Item item) { Remove(Of(item)); }

    void Remove(View other) { *this = {mFront & ~other.mFront, mBack & ~other.mBack}; }
    void Intersect(View other) { *this = {mFront & other.mFront, mBack & other.mBack}; }
    void Unite(View other) { *this = {mFront | other.mFront, mBack | other.mBack}; }

    bool Cover(View other) {
        if (!CanCover(other)) return false;
        Remove(other);
        return true;
    }

private:
    static constexpr uint64_t kTopBit = uint64_t{1} << 63;

    Bitmap128(uint64_t front, uint64_t back) : mFront(front), mBack(back) {}

    /// The item alone; empty for an item that does not fit.
    static Bitmap128 Of(Item item) {
        const uint64_t bit = kTopBit >> item % 64;
        return {item / 64 == 0 ? bit : 0, item / 64 == 1 ? bit : 0};
    }

    template <class Visitor>
    static void ForEachIn(uint64_t half, int firstItem, Visitor& visit) {
        while (half != 0) {
            const int offset = std::countl_zero(half);
            visit(static_cast<Item>(firstItem + offset));
            half ^= kTopBit >> offset;
        }
    }

    uint64_t mFront = 0;  ///< Items 0 to 63.
    uint64_t mBack = 0;   ///< Items 64 to 127.
};

}  // namespace kav
