#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// One row while a code table covers it: the row (borrowed) and its items that are still
/// uncovered. Made without a row, it needs `InitSet` first. Every set is of the row's type.
class CoverSet {
public:
    virtual ~CoverSet() = default;

    /// `numIPoints` is the number of snapshots; value arrays keep none.
    static std::unique_ptr<CoverSet> Create(ItemSetType type, const ItemSet* row = nullptr,
                                            uint32_t numIPoints = 0);
    static std::unique_ptr<CoverSet> Create(const Database& db, const ItemSet* row = nullptr,
                                            uint32_t numIPoints = 0);  // Defined with the database.
    static ItemSetType StringToType(std::string_view word) { return ItemSet::StringToType(word); }

    virtual std::unique_ptr<CoverSet> Clone() const = 0;

    /// Turns to another row, all of it uncovered; no snapshot is up to date afterwards.
    virtual void InitSet(const ItemSet& row) = 0;
    /// Uncovers the whole row.
    virtual void ResetMask() = 0;
    virtual void BackupMask() = 0;
    virtual void RestoreMask() = 0;

    virtual uint32_t GetNumUncovered() const = 0;
    virtual bool IsItemUncovered(Item item) const = 0;
    /// Marks one item of the row as uncovered, or as covered.
    virtual void SetItem(Item item) = 0;
    virtual void UnSetItem(Item item) = 0;

    // --- Covering: a set fits when all of its items are still uncovered.

    virtual bool CanCover(const ItemSet& set) const = 0;
    virtual bool Cover(const ItemSet& set) = 0;
    virtual void Uncover(const ItemSet& set) = 0;

    /// Adds the weight to the count of every uncovered item, or takes it off, and returns the whole
    /// change. `items`, when given, receives those items.
    uint64_t CoverAlphabet(std::span<uint32_t> counts, uint32_t weight = 1,
                           std::vector<Item>* items = nullptr) const {
        return uint64_t{weight} * CountUncovered(counts, weight, items);
    }
    uint64_t UncoverAlphabet(std::span<uint32_t> counts, uint32_t weight = 1,
                             std::vector<Item>* items = nullptr) const {
        return uint64_t{weight} * CountUncovered(counts, -int64_t{weight}, items);
    }

    // --- With overlap: a set fits when it lies in the row and one of its items is uncovered.

    virtual bool CanCoverWithOverlap(const ItemSet& set) const = 0;
    virtual bool CoverWithOverlap(const ItemSet& set) = 0;
    /// The number of the set's items that are uncovered.
    virtual uint32_t NumCoverWithOverlap(const ItemSet& set) const = 0;
    /// Here the set need not lie in the row.
    bool CanCoverWithOverlapNoSubsetCheck(const ItemSet& set) const;
    bool CoverWithOverlapNoSubsetCheck(const ItemSet& set);
    /// Both cover; for each item covered twice the first raises `negAlph`, the second lowers it.
    bool CoverWithOverlapNegAlph(const ItemSet& set, std::span<uint32_t> negAlph);
    bool UnCoverWithOverlapNegAlph(const ItemSet& set, std::span<uint32_t> negAlph);

    // --- Snapshots ("ipoints") of the uncovered items, from which covering can resume. Number 0 is
    // the row itself. Those above the one last stored or declared up to date are stale.

    /// Resumes at this snapshot, or at the last good one below it; returns which.
    virtual uint32_t LoadMask(uint32_t ipoint) = 0;
    virtual void StoreMask(uint32_t ipoint) = 0;
    /// Covers the set in the snapshot itself, which then is the last good one.
    virtual void MakeIPointUpToDate(uint32_t ipoint, const ItemSet& set) = 0;
    virtual void SetIPointUpToDate(uint32_t ipoint) = 0;
    virtual uint32_t GetMostUpToDateIPoint(uint32_t ipoint) const = 0;
    virtual bool CanCoverIPoint(uint32_t ipoint, const ItemSet& set) const = 0;

    // --- For the two bitmap types only.

    virtual void GetUncoveredAttributesIn(std::vector<Item>& items) const;

    // --- For 128-bit bitmaps only.

    /// The set's length when it fits, otherwise 0.
    virtual uint32_t NumCover(const ItemSet& set) const;
    /// Whether `length` items are left and the uncovered part of `a` is exactly `b`.
    virtual bool CanCoverLE(const ItemSet& a, uint32_t length, const ItemSet& b) const;
    /// The overlapping forms, for a set of which at most half is covered already.
    virtual bool CanCoverWithOverlapHalfUncovered(const ItemSet& set) const;
    virtual bool CoverWithOverlapHalfUncovered(const ItemSet& set);
    virtual bool CoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                                      std::span<uint32_t> negAlph);
    virtual bool UnCoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                                        std::span<uint32_t> negAlph);
    virtual std::string ToString() const;

private:
    virtual uint32_t CountUncovered(std::span<uint32_t> counts, int64_t amount,
                                    std::vector<Item>* items) const = 0;
    bool CoverCountingOverlap(const ItemSet& set, std::span<uint32_t> negAlph, int amount);
};

}  // namespace kav
