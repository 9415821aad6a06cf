/*
 * Tracks which items of a row are still uncovered, as a mask in the same kind of store as the
 * row's own items. Covering takes items out of the mask, uncovering unites them back in, and the
 * borrowed row serves as snapshot 0 for resets and subset tests. One number marks the last
 * snapshot that is current, and loading does not go beyond it. The row must stay alive and
 * unchanged while the cover set works on it.
 */
#pragma once

#include <algorithm>

#include "zaro/itemstructs/CoverSet.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {

/// A cover set over the store of one representation: everything the three forms have in common.
template <ItemSetType T>
class BasicCoverSet : public CoverSet {
public:
    BasicCoverSet(const ItemSet* row, uint32_t numIPoints) {
        if (row) InitSet(*row);
        backup = mask;
        if (kKeepsSnapshots) ipoints.assign(numIPoints, mask);
        // All snapshots hold the starting mask and so count as current at once; for value arrays
        // the list is empty and the mark becomes 0.
        SetIPointUpToDate(numIPoints);
    }

    /// The uncovered items.
    const ItemStore<T>& GetMask() const { return mask; }

    void InitSet(const ItemSet& row) final {
        // The backup still holds the former row's items after this, so call `BackupMask` before
        // the next `RestoreMask`.
        mRow = &row;
        mostUpToDate = 0;
        ResetMask();
    }

    void ResetMask() final { mask = Snapshot(0); }
    void BackupMask() final { backup = mask; }
    void RestoreMask() final { mask = backup; }

    uint32_t GetNumUncovered() const final { return mask.Count(); }
    bool IsItemUncovered(Item item) const final { return mask.Has(item); }
    void SetItem(Item item) final { mask.Set(item); }
    void UnSetItem(Item item) final { mask.UnSet(item); }

    bool CanCover(const ItemSet& set) const final { return mask.CanCover(ItemsOf<T>(set)); }
    bool Cover(const ItemSet& set) final { return mask.Cover(ItemsOf<T>(set)); }
    // Nothing checks the set against the row, so pass one that was covered here; foreign items
    // would count as uncovered.
    void Uncover(const ItemSet& set) final { mask.Unite(ItemsOf<T>(set)); }

    bool CanCoverWithOverlap(const ItemSet& set) const final {
        // The whole set must lie in the row and at least one item must be left. With row {1, 2, 3}
        // and only 3 uncovered, {2, 3} fits, while {1, 2} and {3, 4} do not.
        return Snapshot(0).CanCover(ItemsOf<T>(set)) && mask.Intersects(ItemsOf<T>(set));
    }

    bool CoverWithOverlap(const ItemSet& set) final {
        if (!CanCoverWithOverlap(set)) return false;
        mask.Remove(ItemsOf<T>(set));
        return true;
    }

    uint32_t NumCoverWithOverlap(const ItemSet& set) const final {
        return mask.CountCommon(ItemsOf<T>(set));
    }

    uint32_t LoadMask(uint32_t ipoint) final {
        // If 2 is the last current snapshot, asking for 5 loads and returns 2, and the caller has
        // to redo the covering from there.
        const uint32_t loaded = GetMostUpToDateIPoint(ipoint);
        mask = Snapshot(loaded);
        return loaded;
    }

    void StoreMask(uint32_t ipoint) final {
        if (Keeps(ipoint)) ipoints[ipoint - 1] = mask;
        // This moves the mark down as well as up: after storing 2, an earlier 3 or 4 rests on an
        // older cover and no longer counts.
        SetIPointUpToDate(ipoint);
    }

    void MakeIPointUpToDate(uint32_t ipoint, const ItemSet& set) final {
        if (Keeps(ipoint)) ipoints[ipoint - 1].Cover(ItemsOf<T>(set));
        SetIPointUpToDate(ipoint);
    }

    void SetIPointUpToDate(uint32_t ipoint) final {
        // A number beyond the list is cut to its size, which keeps `LoadMask` within the list.
        mostUpToDate = std::min<size_t>(ipoint, ipoints.size());
    }

    uint32_t GetMostUpToDateIPoint(uint32_t ipoint) const final {
        return std::min(ipoint, mostUpToDate);
    }

    bool CanCoverIPoint(uint32_t ipoint, const ItemSet& set) const final {
        // Unlike `LoadMask`, this reads the very snapshot asked for, stale or not, so the number
        // must not exceed the size of the list.
        return kKeepsSnapshots && Snapshot(ipoint).CanCover(ItemsOf<T>(set));
    }

    void GetUncoveredAttributesIn(std::vector<Item>& items) const final {
        if (T == ItemSetType::Uint16) return CoverSet::GetUncoveredAttributesIn(items);
        ListItems(mask, items);
    }

private:
    static constexpr bool kKeepsSnapshots = T != ItemSetType::Uint16;

    bool Keeps(uint32_t ipoint) const { return ipoint >= 1 && ipoint <= ipoints.size(); }

    const ItemStore<T>& Snapshot(uint32_t ipoint) const {
        // Snapshot n sits at index n - 1, since 0 is read straight from the row and takes no
        // storage.
        return ipoint == 0 ? ItemsOf<T>(*mRow) : ipoints[ipoint - 1];
    }

    uint32_t CountUncovered(std::span<uint32_t> counts, int64_t amount,
                            std::vector<Item>* items) const final {
        if (items) ListItems(mask, *items);
        return AddToCounts(mask, counts, amount);
    }

    const ItemSet* mRow = nullptr;
    ItemStore<T> mask;
    ItemStore<T> backup;
    std::vector<ItemStore<T>> ipoints;  ///< Snapshots 1 and up.
    uint32_t mostUpToDate = 0;
};

class Uint16CoverSet final : public BasicCoverSet<ItemSetType::Uint16> {
public:
    using BasicCoverSet::BasicCoverSet;
    std::unique_ptr<CoverSet> Clone() const override;
};

class BAI32CoverSet final : public BasicCoverSet<ItemSetType::BAI32> {
public:
    using BasicCoverSet::BasicCoverSet;
    std::unique_ptr<CoverSet> Clone() const override;
};

class BM128CoverSet final : public BasicCoverSet<ItemSetType::BM128> {
public:
    using BasicCoverSet::BasicCoverSet;
    std::unique_ptr<CoverSet> Clone() const override;

    uint32_t NumCover(const ItemSet& set) const override;
    bool CanCoverLE(const ItemSet& a, uint32_t length, const ItemSet& b) const override;
    bool CanCoverWithOverlapHalfUncovered(const ItemSet& set) const override;
    bool CoverWithOverlapHalfUncovered(const ItemSet& set) override;
    bool CoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                              std::span<uint32_t> negAlph) override;
    bool UnCoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                                std::span<uint32_t> negAlph) override;
    std::string ToString() const override;
};

/// The final class of a type; calls through it are not virtual.
template <ItemSetType T>
using CoverSetOf =
    std::conditional_t<T == ItemSetType::Uint16, Uint16CoverSet,
                       std::conditional_t<T == ItemSetType::BAI32, BAI32CoverSet, BM128CoverSet>>;

}  // namespace kav
