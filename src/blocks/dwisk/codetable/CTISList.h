#pragma once

#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// Where a new element goes. Among its equals it comes last.
enum class CoverOrder {
    Random,
    Stack,          ///< At the back.
    StackInverse,   ///< At the front.
    Length,         ///< Longest first.
    LengthInverse,  ///< Shortest first.
    Area,           ///< Largest product of length and support first.
    AreaInverse,
    LengthClasses,  ///< Longest first, and each length is a class of its own when pruning.
};

/// The elements of a code table in cover order. Their usages live in the sets themselves, so a copy
/// of the list has its own copies of the sets.
class CTISList {
public:
    explicit CTISList(CoverOrder order) : mOrder(order) {}
    CTISList(const CTISList& other);
    CTISList& operator=(const CTISList&) = delete;

    CoverOrder GetOrder() const { return mOrder; }
    const ItemSetList& GetSets() const { return sets; }
    size_t Size() const { return sets.size(); }
    ItemSet& operator[](size_t position) const { return *sets[position]; }

    /// The position of this very set; it is a failure when the list does not hold it.
    size_t Find(const ItemSet& set) const;
    /// The position that the order gives a new set.
    size_t PlaceFor(const ItemSet& set) const;
    void Insert(size_t position, ItemSetPtr set);
    void Erase(size_t position);
    size_t RemoveZeroUsageCountCodes();

    // These concern the two usage counts; usage rows change only when a change is committed.
    void BackupUsages();
    void RollbackUsageCounts();
    /// Saves the counts and starts them again at `start`.
    void ResetUsages(uint32_t start = 0);

    /// Every set, ascending by usage; of equal ones in a class, the later one first.
    ItemSetList BuildPrePruneList() const;
    /// The sets whose usage is below the saved one.
    ItemSetList BuildPostPruneList() const;

private:
    bool Precedes(const ItemSet& added, const ItemSet& present) const;

    CoverOrder mOrder;
    ItemSetList sets;
};

}  // namespace kav
