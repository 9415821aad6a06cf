#pragma once

#include <span>
#include <vector>

#include "blocks/dwisk/codetable/coverpartial/cache/PresentItems.h"
#include "qtils/Bits.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {

/// The two covers that are compared: without the pending change, and with it.
enum class Side { Before, After };

/// The uncovered items of up to 64 * kWords rows, turned sideways: per item a bit for every row, on
/// both sides of a change. Covering all those rows with an element is one AND over its items.
/// Every `Load` is followed by a `Clear`.
template <size_t kWords>
class RowBlock {
public:
    static constexpr size_t kMaxRows = kWords * kWordBits;

    /// Some of the block's rows: those before the change, then those after it.
    using Rows = WideWord<2 * kWords>;

    explicit RowBlock(size_t numItems) : mUncovered(numItems), mPresent(numItems) {}

    /// Both sides start as `remainders[row]`.
    template <class Remainders>
    void Load(std::span<const uint32_t> rows, const Remainders& remainders) {
        mRows = rows;
        if constexpr (std::is_same_v<decltype(remainders[0]), Bitmap128>) {
            if (rows.size() >= kMinRowsToTranspose) return LoadByTransposing(remainders);
        }
        LoadItemByItem(remainders);
    }

    void Clear() {
        for (const Item item : mPresent.GetList()) mUncovered[item] = {};
        mPresent.Clear();
    }

    const PresentItems& GetPresentItems() const { return mPresent; }
    const Rows& GetUncovered(Item item) const { return mUncovered[item]; }

    /// Covers the rows that can take the items, and visits those rows if there are any.
    template <class Visitor>
    void Cover(std::span<const Item> items, Visitor&& visit) {
        CoverWithin(mUncovered[items[0]], items, visit);
    }

    /// The same on one side alone.
    template <class Visitor>
    void Cover(Side side, std::span<const Item> items, Visitor&& visit) {
        Rows half;
        for (size_t w = 0; w < kWords; ++w) half.words[FirstWord(side) + w] = ~uint64_t{0};
        CoverWithin(half, items, visit);
    }

    /// Visits, ascending, every database row that is on one side only, with that side.
    template <class Visitor>
    void ForEachMovedRow(const Rows& rows, Visitor&& visit) const {
        for (size_t w = 0; w < kWords; ++w) {
            const uint64_t after = rows.words[kWords + w];
            ForEachBit(rows.words[w] ^ after, w * kWordBits, [&](size_t i) {
                visit(mRows[i], (after & BitOf(i)) != 0 ? Side::After : Side::Before);
            });
        }
    }

    /// How many more rows there are after the change than before.
    static int CountGrowth(const Rows& rows) {
        int growth = 0;
        for (size_t w = 0; w < kWords; ++w) {
            growth += std::popcount(rows.words[kWords + w]) - std::popcount(rows.words[w]);
        }
        return growth;
    }

private:
    static constexpr size_t kMinRowsToTranspose = 8;

    template <class Remainders>
    void LoadItemByItem(const Remainders& remainders) {
        for (size_t i = 0; i < mRows.size(); ++i) {
            const size_t word = i / kWordBits;
            remainders[mRows[i]].ForEach([&](Item item) {
                mUncovered[item].words[word] |= BitOf(i);
                mPresent.Add(item);
            });
        }
        for (const Item item : mPresent.GetList()) CopyBeforeToAfter(mUncovered[item]);
    }

    /// The first kWords words of the square take the front halves of the masks, the rest the backs.
    template <class Remainders>
    void LoadByTransposing(const Remainders& remainders) {
        std::array<Rows, kWordBits> square;
        Bitmap128 present;
        for (size_t i = 0; i < mRows.size(); ++i) {
            const Bitmap128 remainder = remainders[mRows[i]];
            square[i % kWordBits].words[i / kWordBits] = remainder.GetHalves()[0];
            square[i % kWordBits].words[kWords + i / kWordBits] = remainder.GetHalves()[1];
            present.Unite(remainder);
        }
        Transpose(square);
        present.ForEach([&](Item item) {
            const Rows& line = square[kWordBits - 1 - item % kWordBits];
            for (size_t w = 0; w < 2 * kWords; ++w) {
                mUncovered[item].words[w] = line.words[item / kWordBits * kWords + w % kWords];
            }
            mPresent.Add(item);
        });
    }

    static void CopyBeforeToAfter(Rows& rows) {
        for (size_t w = 0; w < kWords; ++w) rows.words[kWords + w] = rows.words[w];
    }

    static size_t FirstWord(Side side) { return side == Side::Before ? 0 : kWords; }

    template <class Visitor>
    void CoverWithin(const Rows& limit, std::span<const Item> items, Visitor& visit) {
        Rows used = limit;
        for (const Item item : items) used &= mUncovered[item];
        if (used.IsZero()) return;
        for (const Item item : items) mUncovered[item] ^= used;
        visit(used);
    }

    std::span<const uint32_t> mRows;
    std::vector<Rows> mUncovered;
    PresentItems mPresent;
};

}  // namespace kav
