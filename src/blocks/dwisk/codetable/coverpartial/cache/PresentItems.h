#pragma once

#include <span>
#include <vector>

#include "qtils/Bits.h"
#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// The items that some rows hold between them, as a list and as a bitmap.
class PresentItems {
public:
    explicit PresentItems(size_t numItems)
        : mNumItems(numItems), mList(numItems + 1), mIsPresent(WordsFor(numItems)) {}

    std::span<const Item> GetList() const { return {mList.data(), mCount}; }

    template <class Visitor>
    void ForEachAbsent(Visitor&& visit) const {
        for (size_t w = 0; w < mIsPresent.size(); ++w) {
            const uint64_t known = w == mNumItems / kWordBits ? BitOf(mNumItems) - 1 : ~uint64_t{0};
            ForEachBit(~mIsPresent[w] & known, w * kWordBits, visit);
        }
    }

    void Add(Item item) {
        // Written in any case and kept only when new, since nobody could predict that branch.
        mList[mCount] = item;
        mCount += !HasBit(mIsPresent, item);
        SetBit(mIsPresent, item);
    }

    void Clear() {
        for (const Item item : GetList()) mIsPresent[item / kWordBits] = 0;
        mCount = 0;
    }

private:
    size_t mNumItems;
    std::vector<Item> mList;
    std::vector<uint64_t> mIsPresent;
    size_t mCount = 0;
};

}  // namespace kav
