#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "blocks/dwisk/codetable/coverpartial/cache/DataShape.h"
#include "blocks/dwisk/codetable/coverpartial/cache/ItemBitmaps.h"
#include "zaro/itemstructs/CoverMask.h"
#include "zaro/itemstructs/CoverMaskArray.h"

namespace kav {

/// Of every row the items that are still uncovered at one point of the cover. It starts as the
/// rows themselves, and borrows the database.
template <ItemSetType T>
class Level {
public:
    Level(const Database& db, DataShape shape) : mDb(&db), mShape(shape) {
        for (const ItemSetPtr& row : db.GetRows()) mMasks.Insert(mMasks.Size(), ItemsOf<T>(*row));
        if (shape == DataShape::Dense) mBitmaps = {db.GetAlphabetSize(), db.GetNumRows()};
        for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
            if (shape == DataShape::Dense) {
                mMasks[row].ForEach([&](Item item) { mBitmaps.Flip(item, row); });
            } else {
                mSignatures.push_back(SignatureOf(mMasks[row]));
            }
        }
    }

    ItemView<T> operator[](uint32_t row) const { return mMasks[row]; }

    /// Appends the rows in which the whole set, given in both forms, is uncovered.
    void FindRows(ItemView<T> set, std::span<const Item> items, RowList& rows) const {
        if (mShape == DataShape::Dense) return mBitmaps.FindRows(items, rows);
        const uint64_t signature = SignatureOf(set);
        for (const uint32_t row : mDb->GetOccurrenceList(RarestItem(*mDb, items))) {
            if ((signature & ~mSignatures[row]) == 0 && mMasks[row].CanCover(set))
                rows.push_back(row);
        }
    }

    /// One of the row's items turns from uncovered to covered, or back.
    void Flip(uint32_t row, Item item) {
        mScratch.Load(mMasks[row]);
        mScratch.Has(item) ? mScratch.UnSet(item) : mScratch.Set(item);
        mMasks.Store(row, mScratch);
        if (mShape == DataShape::Dense) {
            mBitmaps.Flip(item, row);
        } else {
            mSignatures[row] = SignatureOf(mScratch);
        }
    }

private:
    /// The items folded into one word: a subset has no bit that its superset lacks.
    static uint64_t SignatureOf(ItemView<T> items) {
        uint64_t signature = 0;
        items.ForEach([&](Item item) { signature |= BitOf(item); });
        return signature;
    }

    const Database* mDb;
    DataShape mShape;
    CoverMaskArray<T> mMasks;
    ItemBitmaps mBitmaps;               ///< Dense data: the same, item by item.
    std::vector<uint64_t> mSignatures;  ///< Sparse data: one for every mask.
    CoverMask<T> mScratch;
};

/// The rows, and for every length that elements have what is left of them after all elements of
/// that length and longer.
template <ItemSetType T>
class LevelCache {
public:
    struct Entry {
        size_t length;
        Level<T> level;
    };

    LevelCache(const Database& db, DataShape shape) {
        levelMasks.push_back({std::numeric_limits<size_t>::max(), Level<T>(db, shape)});
    }

    /// What is uncovered after all elements of this length and longer.
    const Level<T>& After(size_t length) const { return levelMasks[IndexAfter(length)].level; }

    /// The levels of this length and all shorter ones, in cover order.
    std::span<Entry> From(size_t length) {
        return std::span(levelMasks).subspan(IndexAfter(length + 1) + 1);
    }

    /// Gives the length a level if it has none, as if it had no elements.
    void AddLength(size_t length) {
        const auto longer = levelMasks.begin() + IndexAfter(length);
        if (longer->length != length) levelMasks.insert(longer + 1, {length, longer->level});
    }

    void RemoveLength(size_t length) {
        std::erase_if(levelMasks, [&](const Entry& entry) { return entry.length == length; });
    }

private:
    size_t IndexAfter(size_t length) const {
        size_t index = levelMasks.size() - 1;
        while (levelMasks[index].length < length) --index;
        return index;
    }

    std::vector<Entry> levelMasks;
};

}  // namespace kav
