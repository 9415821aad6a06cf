/*
 * Weighs one pending change at a time, an added or a deleted element, against a committed state of
 * usages and sizes. Add or Del records the change, CoverDB works out which counts it moves, and a
 * commit or a rollback ends it; a commit covers first if that has not been done. The element list
 * in mCover, usageCounts and committedUsages have to describe the same elements, so a commit
 * updates them together.
 */
#include "blocks/dwisk/codetable/coverpartial/CCCPCodeTable.h"

#include <algorithm>
#include <cmath>

#include "blocks/dwisk/codetable/SizeSum.h"
#include "qtils/Format.h"

namespace kav {

// --- Setting up

template <ItemSetType T>
void CCCPCodeTable<T>::UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                                    uint32_t maxSetLength, uint32_t minSupport) {
    CodeTable::UseThisStuff(database, type, init, maxSetLength, minSupport);
    SetProvideOccs();
    InitCoverDB();
}

template <ItemSetType T>
void CCCPCodeTable<T>::InitCoverDB() {
    mCover.emplace(*db);
    binned = db->HasBinSizes();
    if (binned) {
        for (const ItemSetPtr& row : db->GetRows()) mBinCounts.push_back(row->usageCount);
    }
    for (const auto& [item, count] : db->GetAlphabet()) {
        mCommittedSize.ChangeItem(0, count, GetStdLength(item));
    }
    // From the base's start, so that what it leaves out stays out of every later size.
    mCommittedSize.StartFrom(curStats);
}

template <ItemSetType T>
std::unique_ptr<CodeTable> CCCPCodeTable<T>::Clone() const {
    // The copy takes over a pending change and then rolls it back. At most one of the two
    // rollbacks acts, as each returns unless its own type is pending.
    auto copy = std::make_unique<CCCPCodeTable>(*this);
    copy->RollbackAdd();
    copy->RollbackLastDel();
    copy->SetCTLogFile(nullptr);
    return copy;
}

// --- Beginning a change

template <ItemSetType T>
void CCCPCodeTable<T>::Add(ItemSetPtr candidate, uint64_t) {
    const auto& items = ItemsOf<T>(*candidate);
    if (items.IsEmpty() || items.Last() >= alphabetCounts.size()) {
        throw OperationFailure("Add", "The set is empty or has an item beyond the alphabet.",
                               "item set " + candidate->ToString());
    }
    // The list itself stays unchanged until the commit, while numSets already counts the
    // candidate. Rollback therefore resets numSets from the list.
    BeginChange(ChangeType::Add, std::move(candidate), GetElements().EndOf(items.Count()));
    ++numSets;
}

// Leaves the deletion pending, or finishes it at once for Deletion::Immediate. An element without
// usages then goes without a new cover, because no row's cover contains it. With handed-in usages
// it goes that way whatever its usage, since CoverChange would throw.
template <ItemSetType T>
void CCCPCodeTable<T>::Del(const ItemSet& element, Deletion how) {
    const std::optional<uint32_t> position = GetElements().Find(element);
    if (!position) throw OperationFailure("Del", "Itemset not found!");
    BeginChange(ChangeType::Delete, GetElements()[*position], *position);
    --numSets;
    if (how != Deletion::Immediate) return;
    // Should rows use it after all, they are covered anew.
    if (usageCounts[*position] > 0 && !mHasGivenUsages) return CommitLastDel(false);
    mCover->EraseUnused(*position);
    ForgetElement();
}

template <ItemSetType T>
void CCCPCodeTable<T>::BeginChange(ChangeType type, ItemSetPtr set, uint32_t position) {
    changeType = type;
    changedItemSet = std::move(set);
    changePosition = position;
}

// --- Covering

/// Turns the rows that start or stop using a code into changes of its count.
template <ItemSetType T>
struct CCCPCodeTable<T>::UsageCounter {
    // A set being added has no slot in usageCounts yet, so its usage gathers in changedUsage. A
    // set being deleted still has one, and its count falls there.
    void ChangedSet(const auto& block, const auto& rows) {
        if (table.changeType == ChangeType::Add) {
            table.changedUsage += static_cast<uint32_t>(Growth(block, rows));
        } else {
            Element(table.changePosition, block, rows);
        }
    }
    void Element(uint32_t position, const auto& block, const auto& rows) {
        table.mElementChanges.Add(table.usageCounts, position, Growth(block, rows));
    }
    void Singleton(Item item, const auto& block, const auto& rows) {
        table.mItemChanges.Add(table.alphabetCounts, item, Growth(block, rows));
    }

    // The net number of rows that take up the code, or their net weight. If rows of weight 3 and 5
    // start using it and one of weight 2 stops, the growth is 3 + 5 - 2 = 6.
    int64_t Growth(const auto& block, const auto& rows) const {
        if (weights.empty()) return block.CountGrowth(rows);
        int64_t growth = 0;
        block.ForEachMovedRow(rows, [&](uint32_t row, Side side) {
            growth += (side == Side::After ? 1 : -1) * int64_t{weights[row]};
        });
        return growth;
    }

    CCCPCodeTable& table;
    std::span<const uint32_t> weights;  ///< Per row; empty when every row counts once.
};

template <ItemSetType T>
void CCCPCodeTable<T>::CoverChange(const char* operation, std::span<const uint32_t> weights,
                                   CoverStats& stats) {
    if (changeType == ChangeType::None || mHasGivenUsages) {
        throw NotImplemented(operation, "code table " + GetConfigName() +
                                            " cannot go on from stored or corrected usages");
    }
    // A second cover of the same change must start from the committed counts again, or its growth
    // would be added twice. The undo has to come before Reset, which starts the records anew.
    RollbackCounts();
    mElementChanges.Reset(usageCounts.size());
    mItemChanges.Reset(alphabetCounts.size());
    mIsCovered = true;
    // If Prepare returns false, no count moves and the previous statistics stand. mIsCovered is
    // already set, so a commit that follows does not cover again.
    if (!mCover->Prepare(changeType, *changedItemSet, changePosition)) {
        stats = prevStats;
        return;
    }
    UsageCounter counter{*this, weights};
    mCover->Compare(counter);
    stats = CalcTotalSizeForCover().GetStats();
}

// Starts from the committed size and replaces only the shares of counts that moved, such as an
// element's that went from 10 to 7. For a deletion changedUsage is 0, and the loss of the deleted
// set comes in through mElementChanges.
template <ItemSetType T>
RunningSize CCCPCodeTable<T>::CalcTotalSizeForCover() const {
    RunningSize size = mCommittedSize;
    size.ChangeElement(0, changedUsage, changedItemSet->stdLength);
    for (const auto& [position, before] : mElementChanges.GetTouched()) {
        size.ChangeElement(before, usageCounts[position], GetElements()[position]->stdLength);
    }
    const std::vector<double>& stdLengths = db->GetStdLengths();
    for (const auto& [item, before] : mItemChanges.GetTouched()) {
        size.ChangeItem(before, alphabetCounts[item], stdLengths[item]);
    }
    return size;
}

// --- Ending a change

template <ItemSetType T>
void CCCPCodeTable<T>::CommitAdd(bool updateLog) {
    if (changeType != ChangeType::Add) return;
    // The log is written while the change is still pending. CommitCounts needs positions that
    // match the old list, so it runs before mCover takes the element in; EnterElement then opens
    // the matching slot in usageCounts.
    if (updateLog) UpdateCTLog();
    CommitCounts();
    mCover->CommitAdd(changedItemSet);
    EnterElement(changedUsage);
}

template <ItemSetType T>
void CCCPCodeTable<T>::AddStored(ItemSetPtr element) {
    Add(element, ItemSetCounts::kNoCandidateId);
    mHasGivenUsages = true;
    mCover->InsertUnseen(changePosition, element);
    EnterElement(element->usageCount);
}

template <ItemSetType T>
void CCCPCodeTable<T>::EnterElement(uint32_t usage) {
    usageCounts.insert(usageCounts.begin() + changePosition, usage);
    committedUsages[changedItemSet.get()] = usage;
    EndChange();
}

template <ItemSetType T>
void CCCPCodeTable<T>::CommitLastDel(bool updateLog) {
    if (changeType != ChangeType::Delete) return;
    if (updateLog) UpdateCTLog();
    CommitCounts();
    mCover->CommitDel();
    ForgetElement();
}

template <ItemSetType T>
void CCCPCodeTable<T>::ForgetElement() {
    usageCounts.erase(usageCounts.begin() + changePosition);
    committedUsages.erase(changedItemSet.get());
    // The commit of this deletion, or an earlier one, may have listed the set as an element whose
    // usage fell. Once deleted, it must not be handed out as an element.
    std::erase(mDropped, changedItemSet);
    EndChange();
}

template <ItemSetType T>
void CCCPCodeTable<T>::CommitCounts() {
    CoverUnlessDone();
    mCommittedSize = CalcTotalSizeForCover();
    prevStats = curStats = mCommittedSize.GetStats();
    // The positions still refer to the list before the change. Sorting them puts mDropped in cover
    // order, whatever order the counts were touched in. A usage that falls from 10 to 7 is listed,
    // one that rises is not.
    std::vector<uint32_t> dropped;
    for (const auto& [position, before] : mElementChanges.GetTouched()) {
        committedUsages[GetElements()[position].get()] = usageCounts[position];
        if (usageCounts[position] < before) dropped.push_back(position);
    }
    std::ranges::sort(dropped);
    mDropped.clear();
    for (const uint32_t position : dropped) mDropped.push_back(GetElements()[position]);
}

template <ItemSetType T>
void CCCPCodeTable<T>::Rollback(ChangeType type) {
    if (changeType != type) return;
    RollbackCounts();
    RollbackStats();
    numSets = GetElements().Size();
    EndChange();
}

template <ItemSetType T>
void CCCPCodeTable<T>::RollbackCounts() {
    // The flag is cleared as it is read, so a second call does nothing. EndChange clears it too,
    // which keeps committed counts from being undone and obliges Rollback to restore the counts
    // before it ends the change.
    if (!std::exchange(mIsCovered, false)) return;
    mElementChanges.Undo(usageCounts);
    mItemChanges.Undo(alphabetCounts);
    changedUsage = 0;
}

template <ItemSetType T>
void CCCPCodeTable<T>::EndChange() {
    changeType = ChangeType::None;
    changedItemSet = nullptr;
    changedUsage = 0;
    mIsCovered = false;
}

// --- Changes in one step

template <ItemSetType T>
void CCCPCodeTable<T>::AddAndCommit(ItemSetPtr candidate, uint64_t candidateId) {
    Add(std::move(candidate), candidateId);
    CommitAdd(false);
}

template <ItemSetType T>
void CCCPCodeTable<T>::DelAndCommit(const ItemSet& element) {
    Del(element, Deletion::Pending);
    CommitLastDel(false);
}

template <ItemSetType T>
void CCCPCodeTable<T>::UndoPrune(ItemSetPtr element) {
    Add(element, element->candidateId);
    // Add chose the place behind the other elements of this length. The place by candidate id has
    // to be set before CommitAdd, whose cover and insertion both go by changePosition.
    changePosition = GetElements().PlaceByCandidateId(*element);
    CommitAdd(false);
}

// --- Elements and usages

template <ItemSetType T>
std::vector<Code> CCCPCodeTable<T>::GetCodes() const {
    std::vector<Code> codes;
    for (uint32_t i = 0; i < usageCounts.size(); ++i) {
        codes.push_back({GetElements()[i].get(), usageCounts[i]});
    }
    return codes;
}

template <ItemSetType T>
ItemSetList CCCPCodeTable<T>::GetItemSetList() {
    SyncCounts2ItemSets();
    return GetElements().GetSets();
}

template <ItemSetType T>
void CCCPCodeTable<T>::SyncCounts2ItemSets() {
    for (uint32_t i = 0; i < usageCounts.size(); ++i) GetElements()[i]->usageCount = usageCounts[i];
}

template <ItemSetType T>
uint32_t CCCPCodeTable<T>::GetUsageCount(const ItemSet& element) const {
    const auto found = committedUsages.find(&element);
    return found == committedUsages.end() ? 0 : found->second;
}

// Expects one usage per element, in cover order, since GetCodes pairs the two by index. From here
// on CoverChange throws.
template <ItemSetType T>
void CCCPCodeTable<T>::SetUsageCounts(std::span<const uint32_t> usages) {
    mHasGivenUsages = true;
    usageCounts.assign(usages.begin(), usages.end());
    for (const Code& code : GetCodes()) committedUsages[code.set] = code.usage;
    SyncCounts2ItemSets();
}

template <ItemSetType T>
void CCCPCodeTable<T>::DebugPrint() const {
    std::vector<uint64_t> ids;
    for (const Code& code : GetCodes()) ids.push_back(code.set->candidateId);
    Print("(%s)\n", Join(ids));
}

// --- Sizes from the usages as they are

template <ItemSetType T>
void CCCPCodeTable<T>::CalcTotalSize(CoverStats& stats) {
    SizeSum sum = BeginSizeSum(stats, laplace);
    for (const Code& code : GetCodes()) sum.AddElement(code.usage, code.set->stdLength);
    if (changedItemSet) sum.AddElement(changedUsage, changedItemSet->stdLength);
    sum.AddItems(alphabetCounts, db->GetStdLengths());
}

template <ItemSetType T>
void CCCPCodeTable<T>::CalcTotalSize2015(CoverStats& stats) {
    CalcTotalSize(stats);
    const auto lengthCost = [&](uint32_t usage) {
        const double codeLength = CalcCodeLength(usage, stats.usgCountSum);
        return UniversalCodeLength(static_cast<uint32_t>(std::ceil(codeLength)));
    };
    // With 3 used elements, 5 used items and a usage sum of 1024, the table starts at 8 * 10 = 80
    // bits. The test avoids the logarithm of 0 when nothing is used.
    const uint32_t numUsed = stats.numSetsUsed + stats.alphItemsUsed;
    stats.encCTSize = numUsed > 0 ? numUsed * Log2(static_cast<double>(stats.usgCountSum)) : 0;
    for (const auto& [set, usage] : GetCodes()) {
        if (usage == 0) continue;
        stats.encCTSize +=
            set->stdLength + UniversalCodeLength(set->GetLength()) + lengthCost(usage);
    }
    for (const uint32_t usage : alphabetCounts) {
        if (usage > 0) stats.encCTSize += lengthCost(usage);
    }
    stats.size = stats.encDbSize + stats.encCTSize;
}

// Covers the row greedily in cover order: an element that still fits takes its items out of the
// rest and adds its code length. Items left over pay singly, and one beyond the alphabet counts as
// usage 0 instead of being read past the array.
template <ItemSetType T>
double CCCPCodeTable<T>::CalcTransactionCodeLength(const ItemSet& row) {
    CoverMask<T> rest;
    rest.LoadFromItemSet(row);
    double length = 0;
    for (uint32_t i = 0; i < usageCounts.size(); ++i) {
        if (rest.Cover(ItemsOf<T>(*GetElements()[i]))) {
            length += CalcCodeLength(usageCounts[i], curStats.usgCountSum);
        }
    }
    rest.ForEach([&](Item item) {
        const uint32_t usage = item < alphabetCounts.size() ? alphabetCounts[item] : 0;
        length += CalcCodeLength(usage, curStats.usgCountSum);
    });
    return length;
}

// The member definitions are in this source and the header declares these instantiations extern,
// so a further item set type needs a line in both.
template class CCCPCodeTable<ItemSetType::Uint16>;
template class CCCPCodeTable<ItemSetType::BAI32>;
template class CCCPCodeTable<ItemSetType::BM128>;

}  // namespace kav
