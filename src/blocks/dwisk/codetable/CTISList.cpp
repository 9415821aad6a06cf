/*
 * Keeps the elements in a sequence ruled by mOrder, and for each one a current and a saved pair of
 * counts. PlaceFor works out a position without changing the list; Insert takes it. BackupUsages
 * and ResetUsages overwrite the saved pair, so there is one level of undo, and both
 * RollbackUsageCounts and BuildPostPruneList depend on the latest save.
 */
#include "blocks/dwisk/codetable/CTISList.h"

#include <algorithm>

#include "qtils/RandomUtils.h"

namespace kav {

CTISList::CTISList(const CTISList& other) : mOrder(other.mOrder) {
    for (const ItemSetPtr& set : other.sets) sets.push_back(set->Clone());
}

size_t CTISList::Find(const ItemSet& set) const {
    // Compares addresses, not items, so a clone from a copied list is not found.
    const auto found = std::ranges::find(sets, &set, &ItemSetPtr::get);
    if (found == sets.end()) throw Failure("The code table has no such element.", set.ToString());
    return found - sets.begin();
}

size_t CTISList::PlaceFor(const ItemSet& set) const {
    if (mOrder == CoverOrder::Random) return RandomUtils::UniformUint32(Size() + 1);
    const auto staysAhead = [&](const ItemSetPtr& present) { return !Precedes(set, *present); };
    // Stops at the first set that the new one strictly precedes. Under Length, a new set of length
    // 3 among 5, 3, 3, 2 gets position 3.
    return std::ranges::find_if_not(sets, staysAhead) - sets.begin();
}

bool CTISList::Precedes(const ItemSet& added, const ItemSet& present) const {
    switch (mOrder) {
        case CoverOrder::StackInverse: return true;
        case CoverOrder::LengthClasses:
        case CoverOrder::Length: return added.GetLength() > present.GetLength();
        case CoverOrder::LengthInverse: return added.GetLength() < present.GetLength();
        case CoverOrder::Area: return added.GetArea() > present.GetArea();
        case CoverOrder::AreaInverse: return added.GetArea() < present.GetArea();
        // Under Stack nothing is preceded, so the search runs to the back.
        default: return false;
    }
}

void CTISList::Insert(size_t position, ItemSetPtr set) {
    sets.insert(sets.begin() + position, std::move(set));
}

void CTISList::Erase(size_t position) { sets.erase(sets.begin() + position); }

// Positions found earlier may no longer hold afterwards, as later sets move up.
size_t CTISList::RemoveZeroUsageCountCodes() {
    return std::erase_if(sets, [](const ItemSetPtr& set) { return set->usageCount == 0; });
}

void CTISList::BackupUsages() {
    for (const ItemSetPtr& set : sets) {
        set->prevUsageCount = set->usageCount;
        set->prevExtraCount = set->extraCount;
    }
}

void CTISList::RollbackUsageCounts() {
    for (const ItemSetPtr& set : sets) {
        set->usageCount = set->prevUsageCount;
        set->extraCount = set->prevExtraCount;
    }
}

void CTISList::ResetUsages(uint32_t start) {
    for (const ItemSetPtr& set : sets) {
        set->prevUsageCount = std::exchange(set->usageCount, start);
        set->prevExtraCount = std::exchange(set->extraCount, 0);
    }
}

ItemSetList CTISList::BuildPrePruneList() const {
    // The reversed start and the stable sort put later sets first among equals: A, B, C with
    // usages 2, 1, 2 become B, C, A.
    ItemSetList list(sets.rbegin(), sets.rend());
    std::ranges::stable_sort(list, [this](const ItemSetPtr& a, const ItemSetPtr& b) {
        if (a->usageCount != b->usageCount) return a->usageCount < b->usageCount;
        // Under LengthClasses the longer of two equally used sets goes first.
        return mOrder == CoverOrder::LengthClasses && Precedes(*a, *b);
    });
    return list;
}

ItemSetList CTISList::BuildPostPruneList() const {
    ItemSetList list;
    for (const ItemSetPtr& set : sets) {
        if (set->usageCount < set->prevUsageCount) list.push_back(set);
    }
    return list;
}

}  // namespace kav
