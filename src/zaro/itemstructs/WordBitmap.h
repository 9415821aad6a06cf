/*
 * Does set operations a word at a time with bit logic. Two bitmaps may differ in width: reads go
 * through `GetWord`, which gives zero past the end, and `Set` and `Unite` widen the bitmap before
 * they write. The width is therefore no part of the content, and equal sets may hold different
 * numbers of words. A `View` shares the class, since members that edit are compiled only when
 * used.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <span>
#include <utility>
#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Items as a bitmap of 32-bit words: item i is bit i mod 32 of word i / 32, and words beyond the
/// end count as zero. Over a vector it owns its words, over a span it is a `View`. The operations
/// are described in ItemStore.h.
template <class Storage = std::vector<uint32_t>>
class WordBitmap {
public:
    using View = WordBitmap<std::span<const uint32_t>>;

    // Rounds up: 32 items need one word and 33 need two.
    static constexpr size_t WordsFor(size_t alphabetLength) { return (alphabetLength + 31) / 32; }

    WordBitmap() = default;
    explicit WordBitmap(Storage words) : mWords(std::move(words)) {}
    operator View() const { return View(GetData()); }

    std::span<const uint32_t> GetData() const { return mWords; }
    uint32_t GetWord(size_t index) const { return index < mWords.size() ? mWords[index] : 0; }

    uint32_t Count() const { return CountCommon(*this); }
    bool IsEmpty() const { return !Intersects(*this); }
    bool Has(Item item) const { return (GetWord(item / 32) & Bit(item)) != 0; }

    Item Last() const {
        for (size_t w = mWords.size(); w-- > 0;) {
            // `bit_width` is one more than the index of the highest set bit: if word 1 is binary
            // 100, the last item is 32 + 3 - 1 = 34.
            if (mWords[w] != 0) return static_cast<Item>(32 * w + std::bit_width(mWords[w]) - 1);
        }
        return kNoItem;
    }

    template <class Visitor>
    void ForEach(Visitor visit) const {
        for (size_t w = 0; w < mWords.size(); ++w) {
            // `bits & (bits - 1)` clears the lowest set bit, so the loop runs once for each item
            // held and visits them ascending.
            for (uint32_t bits = mWords[w]; bits != 0; bits &= bits - 1) {
                visit(static_cast<Item>(32 * w + std::countr_zero(bits)));
            }
        }
    }

    // Checks inclusion both ways rather than comparing the vectors, because trailing zero words
    // must not make two sets differ.
    bool Equals(View other) const { return CanCover(other) && other.CanCover(*this); }

    bool Intersects(View other) const {
        for (size_t w = 0; w < mWords.size(); ++w) {
            if ((mWords[w] & other.GetWord(w)) != 0) return true;
        }
        return false;
    }

    bool CanCover(View other) const {
        // Runs over the words of the other set, as an item there beyond this set's width must make
        // the answer false.
        for (size_t w = 0; w < other.GetData().size(); ++w) {
            if ((other.GetData()[w] & ~GetWord(w)) != 0) return false;
        }
        return true;
    }

    uint32_t CountCommon(View other) const {
        uint32_t count = 0;
        for (size_t w = 0; w < mWords.size(); ++w) {
            count += std::popcount(mWords[w] & other.GetWord(w));
        }
        return count;
    }

    int Compare(View other) const {
        for (size_t w = 0; w < std::max(mWords.size(), other.GetData().size()); ++w) {
            const uint32_t difference = GetWord(w) ^ other.GetWord(w);
            if (difference == 0) continue;
            // The set with the first differing item comes first, unless the other ends before it.
            const auto item = static_cast<Item>(32 * w + std::countr_zero(difference));
            // For {1, 3} against {1, 5} the item is 3 and the set lacking it goes on to 5, so {1,
            // 3} comes first. For {1, 3} against {1} the lacking set ends at 1, is a prefix, and
            // comes first. An empty set is asked about separately because its `Last` is `kNoItem`,
            // the highest value.
            const View lacking = Has(item) ? other : View(GetData());
            const bool isPrefix = lacking.IsEmpty() || lacking.Last() < item;
            return Has(item) != isPrefix ? -1 : 1;
        }
        return 0;
    }

    void Load(View other) { mWords.assign(other.GetData().begin(), other.GetData().end()); }
    // Zeroes the words but keeps their number, so refilling the set needs no new storage.
    void Clear() { std::ranges::fill(mWords, 0); }

    void Set(Item item) {
        Widen(item / 32 + 1);
        mWords[item / 32] |= Bit(item);
    }

    void UnSet(Item item) {
        // The XOR would set a bit that was clear, and a word past the end does not exist; `Has`
        // rules out both.
        if (Has(item)) mWords[item / 32] ^= Bit(item);
    }

    void Remove(View other) {
        for (size_t w = 0; w < mWords.size(); ++w) mWords[w] &= ~other.GetWord(w);
    }

    void Intersect(View other) {
        // Words past the end of the other set are ANDed with zero and so become empty.
        for (size_t w = 0; w < mWords.size(); ++w) mWords[w] &= other.GetWord(w);
    }

    void Unite(View other) {
        // Without the widening, items in the other set's extra words would be lost.
        Widen(other.GetData().size());
        for (size_t w = 0; w < mWords.size(); ++w) mWords[w] |= other.GetWord(w);
    }

    bool Cover(View other) {
        if (!CanCover(other)) return false;
        Remove(other);
        return true;
    }

private:
    static uint32_t Bit(Item item) { return uint32_t{1} << item % 32; }

    void Widen(size_t numWords) {
        // Never shrinks; the words that `resize` adds are zero and so hold no items.
        if (mWords.size() < numWords) mWords.resize(numWords);
    }

    Storage mWords;
};

}  // namespace kav
