/*
 * Fills, translates and copies item sets for the three representations, and gives the bitmap forms
 * their complement and difference operations. Construction and translation both go through
 * `Assign`, which accepts items in any order, repeats included. For bitmaps it passes each item
 * through `AddItemToSet`, whose range check throws for one that does not fit.
 */
#include "zaro/itemstructs/ItemSetForms.h"

#include "qtils/Format.h"
#include "zaro/itemstructs/ItemTranslator.h"

namespace kav {
namespace {

Failure ItemDoesNotFit(ItemSetType type, Item item, uint32_t alphabetLength) {
    return OperationFailure(type == ItemSetType::BM128 ? "BM128ItemSet" : "BAI32ItemSet",
                            "Encountered item does not fall within provided alphabet length",
                            Format("item %d; datatype %s holds only items below %d here", item,
                                   ItemSet::TypeToString(type), alphabetLength));
}

Failure CannotTranslate(ItemSetType type) {
    return Failure("Not implemented", Format("datatype %s cannot translate this way; use uint16",
                                             ItemSet::TypeToString(type)));
}

}  // namespace

template <ItemSetType T>
BasicItemSet<T>::BasicItemSet(std::span<const Item> items, size_t alphabetLength,
                              const ItemSetCounts& counts)
    : BasicItemSet(ItemStore<T>(), alphabetLength, counts) {
    // The delegated constructor has set `alphLen` by now, which `Assign` needs for the range check
    // and the number of words.
    Assign(items);
}

template <ItemSetType T>
void BasicItemSet<T>::AddItemToSet(Item item) {
    if (item >= alphLen) throw ItemDoesNotFit(T, item, alphLen);
    mItems.Set(item);
}

template <ItemSetType T>
void BasicItemSet<T>::TranslateForward(const ItemTranslator& translator) {
    if (T == ItemSetType::BAI32) throw CannotTranslate(T);
    std::vector<Item> items = GetValues();
    for (Item& item : items) item = translator.GetCode(item);
    // Codes need not keep the items' order: with 2 -> 9 and 5 -> 1, {2, 5} becomes {1, 9}. In
    // BM128 a code of 128 or more throws and leaves the set partly filled.
    Assign(items);
}

template <ItemSetType T>
void BasicItemSet<T>::TranslateBackward(const ItemTranslator& translator) {
    if (T != ItemSetType::Uint16) throw CannotTranslate(T);
    std::vector<Item> items = GetValues();
    for (Item& item : items) item = translator.GetValue(item);
    Assign(items);
}

template <ItemSetType T>
void BasicItemSet<T>::Assign(std::span<const Item> items) {
    if constexpr (T == ItemSetType::Uint16) {
        mItems = ValueArray<>({items.begin(), items.end()});
        if (!std::ranges::is_sorted(items)) mItems.Sort();
        // Equal items are sure to be neighbours only after sorting: 8 3 8 becomes 3 8 8 and then 3
        // 8.
        mItems.RemoveDoubles();
    } else {
        if constexpr (T == ItemSetType::BAI32) {
            // The default-made store of a new set knows nothing of the alphabet, so its words are
            // sized here.
            mItems = WordBitmap<>(std::vector<uint32_t>(WordBitmap<>::WordsFor(alphLen)));
        } else {
            mItems.Clear();
        }
        for (const Item item : items) AddItemToSet(item);
    }
}

template <ItemSetType T>
ItemSetPtr BasicItemSet<T>::CopyItemsAndCounts() const {
    // The cast needs the object to be an `ItemSetOf<T>`. The copy starts with one reference and
    // without rows or text id.
    return std::make_unique<ItemSetOf<T>>(static_cast<const ItemSetOf<T>&>(*this));
}

template class BasicItemSet<ItemSetType::Uint16>;
template class BasicItemSet<ItemSetType::BAI32>;
template class BasicItemSet<ItemSetType::BM128>;

void BAI32ItemSet::Not() {
    const WordBitmap<> before = mItems;
    FillHerUp(alphLen);
    mItems.Remove(before);
}

bool BM128ItemSet::IsSubSubSet(Bitmap128 a, Bitmap128 b) const {
    a.Intersect(mItems);
    return a.Equals(b);
}

void BM128ItemSet::XOR(const BM128ItemSet& other) {
    // For {1, 2, 3} and {3, 4}, `Difference` leaves {1, 2} here and {4} in `rest`, and their union
    // is {1, 2, 4}.
    BM128ItemSet rest = other;
    Difference(rest);
    Unite(rest);
}

void BM128ItemSet::Difference(BM128ItemSet& other) {
    // The second removal needs the items as they were, since the first has already taken the
    // common ones out.
    const Bitmap128 before = mItems;
    mItems.Remove(other.mItems);
    other.mItems.Remove(before);
}

}  // namespace kav
