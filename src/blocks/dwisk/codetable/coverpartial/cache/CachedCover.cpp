/*
 * Carries one prepared change through to the elements, the sieve and the cached levels. `Prepare`
 * stores the change and the rows it may reach, and a commit covers those rows again to correct the
 * levels before it edits the element list. The sieve is indexed last, from the list as it then
 * stands.
 */
#include "blocks/dwisk/codetable/coverpartial/cache/CachedCover.h"

namespace kav {

template <ItemSetType T>
CachedCover<T>::CachedCover(const Database& db) : CachedCover(db, ShapeOf(db)) {}

template <ItemSetType T>
CachedCover<T>::CachedCover(const Database& db, DataShape shape)
    : mSieve(db, shape),
      mLevels(db, shape),
      mSmallBlock(db.GetAlphabetSize()),
      mLargeBlock(db.GetAlphabetSize()) {}

template <ItemSetType T>
bool CachedCover<T>::Prepare(ChangeType type, const ItemSet& set, uint32_t position) {
    // `GetStartLength` reads both the position and the changed items, so these are set before the
    // level is looked up.
    mType = type;
    mPosition = position;
    ListItems(ItemsOf<T>(set), mChangedItems);
    changedRows.clear();
    mLevels.After(GetStartLength()).FindRows(ItemsOf<T>(set), mChangedItems, changedRows);
    return !changedRows.empty();
}

template <ItemSetType T>
void CachedCover<T>::CommitAdd(ItemSetPtr set) {
    // The new length needs its level before the refresh, which in turn needs the positions from
    // before the insertion.
    mLevels.AddLength(GetLength());
    RefreshLevels();
    mElements.Insert(mPosition, std::move(set));
    mSieve.Index(mElements);
}

template <ItemSetType T>
void CachedCover<T>::CommitDel() {
    RefreshLevels();
    EraseUnused(mPosition);
}

template <ItemSetType T>
void CachedCover<T>::EraseUnused(uint32_t position) {
    const size_t length = mElements.GetItems(position).size();
    mElements.Erase(position);
    mSieve.Index(mElements);
    // Equal bounds mean that this was the last element of its length, so its level goes too.
    if (mElements.StartOf(length) == mElements.EndOf(length)) mLevels.RemoveLength(length);
}

template <ItemSetType T>
void CachedCover<T>::RefreshLevels() {
    Recover(kIgnore, [&](auto& walk) {
        for (auto& stale : mLevels.From(GetLength())) {
            // The walk only moves forward, so the levels have to come with falling lengths.
            walk.AdvanceTo(mElements.EndOf(stale.length), kIgnore);
            for (const Item item : walk.block.GetPresentItems().GetList()) {
                // Just the rows in which the item's state differs before and after are visited, so
                // a flip is right for either side.
                const auto flip = [&](uint32_t row, Side) { stale.level.Flip(row, item); };
                walk.block.ForEachMovedRow(walk.block.GetUncovered(item), flip);
            }
        }
    });
}

template class CachedCover<ItemSetType::Uint16>;
template class CachedCover<ItemSetType::BAI32>;
template class CachedCover<ItemSetType::BM128>;

}  // namespace kav
