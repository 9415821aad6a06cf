/*
 * Narrows the elements down to those that may fit rows holding only certain items, through one of
 * two indexes chosen by the data shape. Dense data clears the holders of every absent item; sparse
 * data sets the elements whose rarest item is present, so some that lack another item still pass.
 * Index sizes the bitmap that Sift fills, so it has to run first.
 */
#include "blocks/dwisk/codetable/coverpartial/cache/ElementSieve.h"

#include <algorithm>

#include "qtils/Bits.h"

namespace kav {

ElementSieve::ElementSieve(const Database& db, DataShape shape) : mDb(&db), mShape(shape) {
    if (shape == DataShape::Sparse) mLastOfItem.assign(db.GetAlphabetSize(), kNone);
}

void ElementSieve::Index(const ElementList& elements) {
    mPassed.resize(WordsFor(elements.Size()));
    if (mShape == DataShape::Dense) {
        IndexByEveryItem(elements);
    } else {
        IndexByRarestItem(elements);
    }
}

std::span<const uint64_t> ElementSieve::Sift(const PresentItems& present, uint32_t from) {
    if (mShape == DataShape::Dense) {
        DropHoldersOfAbsentItems(present, from);
    } else {
        PickByRarestItem(present, from);
    }
    return mPassed;
}

void ElementSieve::IndexByEveryItem(const ElementList& elements) {
    const size_t bitsPerItem = mPassed.size() * kWordBits;
    mHolders.assign(mDb->GetAlphabetSize() * mPassed.size(), 0);
    for (uint32_t position = 0; position < elements.Size(); ++position) {
        for (const Item item : elements.GetItems(position)) {
            SetBit(mHolders, item * bitsPerItem + position);
        }
    }
}

void ElementSieve::IndexByRarestItem(const ElementList& elements) {
    // Resets just the entries that the old links name, which must happen before the resize can
    // drop those links.
    for (const Link& link : mLinks) mLastOfItem[link.item] = kNone;
    mLinks.resize(elements.Size());
    for (uint32_t position = 0; position < elements.Size(); ++position) {
        const Item item = RarestItem(*mDb, elements.GetItems(position));
        // If positions 2 and 5 share a rarest item, mLastOfItem ends at 5, link 5 leads to 2, and
        // link 2 to kNone.
        mLinks[position] = {item, std::exchange(mLastOfItem[item], position)};
    }
}

void ElementSieve::DropHoldersOfAbsentItems(const PresentItems& present, uint32_t from) {
    const size_t numWords = mPassed.size();
    // Bits past the last element stay set, as no item clears them.
    std::ranges::fill(mPassed, ~uint64_t{0});
    present.ForEachAbsent([&](size_t item) {
        for (size_t w = from / kWordBits; w < numWords; ++w) {
            mPassed[w] &= ~mHolders[item * numWords + w];
        }
    });
}

void ElementSieve::PickByRarestItem(const PresentItems& present, uint32_t from) {
    std::ranges::fill(mPassed, 0);
    for (const Item item : present.GetList()) {
        // Positions fall along a chain, so the first one below from ends it. kNone is the largest
        // value and would pass that test, hence its own.
        for (uint32_t at = mLastOfItem[item]; at != kNone && at >= from; at = mLinks[at].earlier) {
            SetBit(mPassed, at);
        }
    }
}

}  // namespace kav
