#pragma once

#include <span>
#include <vector>

#include "blocks/dwisk/codetable/coverpartial/cache/DataShape.h"
#include "blocks/dwisk/codetable/coverpartial/cache/ElementList.h"
#include "blocks/dwisk/codetable/coverpartial/cache/PresentItems.h"

namespace kav {

/// Tells which elements are worth trying on rows that hold only certain items. `Index` follows
/// every change of the elements. It borrows the database.
class ElementSieve {
public:
    ElementSieve(const Database& db, DataShape shape);

    void Index(const ElementList& elements);

    /// A bit per position, valid from `from` on and until the next call: set at least for every
    /// element whose items are all present.
    std::span<const uint64_t> Sift(const PresentItems& present, uint32_t from);

private:
    static constexpr uint32_t kNone = ~uint32_t{0};

    void IndexByEveryItem(const ElementList& elements);
    void IndexByRarestItem(const ElementList& elements);
    void DropHoldersOfAbsentItems(const PresentItems& present, uint32_t from);
    void PickByRarestItem(const PresentItems& present, uint32_t from);

    const Database* mDb;
    DataShape mShape;
    std::vector<uint64_t> mPassed;

    // Dense data: per item a bitmap of the elements that hold it.
    std::vector<uint64_t> mHolders;

    // Sparse data: per item a chain, last to first, of the elements whose rarest item it is.
    struct Link {
        Item item;
        uint32_t earlier;
    };
    std::vector<uint32_t> mLastOfItem;
    std::vector<Link> mLinks;
};

}  // namespace kav
