/*
 * Binds the item-set interface to one concrete store per representation, so that most calls simply
 * pass on to the store. Operations on two sets cast the other one to the same form without a
 * check, and loops can reach the store directly through `ItemsOf`. The bitmap forms add operations
 * on bare words, which leave the set's own counts and row lists as they are.
 */
#pragma once

#include "zaro/itemstructs/ItemSet.h"
#include "zaro/itemstructs/ItemStore.h"

namespace kav {

/// An item set over the store of one representation: everything the three forms have in common.
template <ItemSetType T>
class BasicItemSet : public ItemSet {
public:
    BasicItemSet(std::span<const Item> items, size_t alphabetLength, const ItemSetCounts& counts);

    /// Takes items that are known to be ascending, distinct and within the alphabet.
    BasicItemSet(ItemStore<T> items, size_t alphabetLength, const ItemSetCounts& counts)
        : ItemSet(counts), mItems(std::move(items)), alphLen(Capacity(alphabetLength)) {}

    const ItemStore<T>& GetItems() const { return mItems; }

    ItemSetType GetType() const final { return T; }
    // Reckons with the present length, so for value arrays the figure grows by 2 bytes per item,
    // while for bitmaps it does not depend on the items.
    uint32_t GetMemUsage() const final { return MemUsage(T, alphLen, GetLength()); }
    uint32_t GetLength() const final { return mItems.Count(); }
    Item GetLastItem() const final { return mItems.Last(); }
    bool IsItemInSet(Item item) const final { return mItems.Has(item); }

    void GetValuesIn(std::vector<Item>& values) const final { ListItems(mItems, values); }
    void GetValuesIn(std::vector<uint32_t>& values) const final { ListItems(mItems, values); }
    void IncrementValues(std::span<uint32_t> counts, int64_t amount) const final {
        AddToCounts(mItems, counts, amount);
    }

    bool Equals(const ItemSet& other) const final { return mItems.Equals(Of(other)); }
    bool Intersects(const ItemSet& other) const final { return mItems.Intersects(Of(other)); }
    // The argument is the smaller set: {1, 2, 3} called with {1, 3} gives true, and the other way
    // round false.
    bool IsSubset(const ItemSet& other) const final { return mItems.CanCover(Of(other)); }
    int CmpLexicographically(const ItemSet& other) const final { return mItems.Compare(Of(other)); }

    void AddItemToSet(Item item) final;
    void RemoveItemFromSet(Item item) final { mItems.UnSet(item); }
    // Changes the items alone; support, usage and rows stay and are the caller's to bring up to
    // date.
    void Remove(const ItemSet& other) final { mItems.Remove(Of(other)); }
    void Unite(const ItemSet& other) final { mItems.Unite(Of(other)); }
    void CleanTheSlate() final { mItems.Clear(); }

    void TranslateForward(const ItemTranslator& translator) final;
    void TranslateBackward(const ItemTranslator& translator) final;

protected:
    ItemStore<T> mItems;
    uint32_t alphLen;  ///< Only items below this can be added.

private:
    static ItemView<T> Of(const ItemSet& set) {
        // The cast is unchecked, and a set of another type here is undefined behaviour.
        return static_cast<const BasicItemSet&>(set).mItems;
    }

    static uint32_t Capacity(size_t alphabetLength) {
        // Only BAI32 goes by the alphabet, up to the maximum. BM128 takes items up to 127 even for
        // an alphabet of 50, and value arrays have the general maximum.
        if (T == ItemSetType::BAI32) return std::min(alphabetLength, kMaxAlphabetSize);
        return T == ItemSetType::BM128 ? Bitmap128::kCapacity : kMaxAlphabetSize;
    }

    void Assign(std::span<const Item> items);
    ItemSetPtr CopyItemsAndCounts() const final;
    void KeepCommon(const ItemSet& other) final { mItems.Intersect(Of(other)); }
};

/// The items of a set that is known to be of type T, for loops that cannot afford virtual calls.
template <ItemSetType T>
const ItemStore<T>& ItemsOf(const ItemSet& set) {
    // Also unchecked. The reference shows later changes of the set and lasts no longer than the
    // set does.
    return static_cast<const BasicItemSet<T>&>(set).GetItems();
}

class Uint16ItemSet final : public BasicItemSet<ItemSetType::Uint16> {
public:
    using BasicItemSet::BasicItemSet;

    void Sort() override { mItems.Sort(); }
    void RemoveDoubleItems() { mItems.RemoveDoubles(); }
};

/// The word operations of the two bitmap forms.
template <ItemSetType T>
class BitmapItemSet : public BasicItemSet<T> {
public:
    using BasicItemSet<T>::BasicItemSet;

    using BasicItemSet<T>::Equals;
    using BasicItemSet<T>::Intersects;
    using BasicItemSet<T>::IsSubset;
    using BasicItemSet<T>::Remove;
    using BasicItemSet<T>::IncrementValues;

    bool Equals(ItemView<T> words) const { return mItems.Equals(words); }
    bool Intersects(ItemView<T> words) const { return mItems.Intersects(words); }
    bool IsSubset(ItemView<T> words) const { return mItems.CanCover(words); }
    void Remove(ItemView<T> words) { mItems.Remove(words); }
    /// Also lists the items that it counts.
    void IncrementValues(std::span<uint32_t> counts, int64_t amount,
                         std::vector<Item>& list) const {
        AddToCounts(mItems, counts, amount);
        ListItems(mItems, list);
    }

    // Skips the range check of `AddItemToSet`, so the item must be below `alphLen`.
    void Set(Item item) { mItems.Set(item); }
    void UnSet(Item item) { mItems.UnSet(item); }
    // Takes over the items alone; counts, rows and `alphLen` stay, so both sets should have the
    // same alphabet.
    void CopyFrom(const BitmapItemSet& other) { mItems = other.mItems; }
    void CopyMaskFrom(ItemView<T> words) { mItems.Load(words); }
    uint32_t IntersectionLength(ItemView<T> words) const { return mItems.CountCommon(words); }
    // Does the same as `Remove`; whether `words` really is a subset is not checked.
    void RemoveSubset(ItemView<T> words) { mItems.Remove(words); }
    // An ordinary union, which does not check that the two are disjoint.
    void UniteNonOverlappingSet(ItemView<T> words) { mItems.Unite(words); }

protected:
    using BasicItemSet<T>::mItems;
};

class BAI32ItemSet final : public BitmapItemSet<ItemSetType::BAI32> {
public:
    using BitmapItemSet::BitmapItemSet;

    bool Get(Item item) const { return mItems.Has(item); }
    void Or(WordBitmap<>::View words) { mItems.Unite(words); }
    // Intersects in place and keeps the counts, whereas `Intersection` makes a new set.
    void And(WordBitmap<>::View words) { mItems.Intersect(words); }
    /// Complements the set within its alphabet.
    void Not();
};

class BM128ItemSet final : public BitmapItemSet<ItemSetType::BM128> {
public:
    using BitmapItemSet::BitmapItemSet;

    /// Whether the part of `a` that lies in this set is exactly `b`.
    bool IsSubSubSet(Bitmap128 a, Bitmap128 b) const;
    // Keeps the items that are in exactly one of the two sets; `other` stays as it is.
    void XOR(const BM128ItemSet& other);
    /// Takes the common items out of both sets.
    void Difference(BM128ItemSet& other);
};

// `Create` and the cloning methods instantiate this class, and the downcast in
// `CopyItemsAndCounts` relies on that.
template <ItemSetType T>
using ItemSetOf =
    std::conditional_t<T == ItemSetType::Uint16, Uint16ItemSet,
                       std::conditional_t<T == ItemSetType::BAI32, BAI32ItemSet, BM128ItemSet>>;

// The members defined outside the class are compiled once, in ItemSetForms.cpp; a further type
// needs a line both here and there.
extern template class BasicItemSet<ItemSetType::Uint16>;
extern template class BasicItemSet<ItemSetType::BAI32>;
extern template class BasicItemSet<ItemSetType::BM128>;

}  // namespace kav
