// The elements of a list table, and the changes to them.

#include "blocks/dwisk/codetable/ListCodeTable.h"

namespace kav {

ListCodeTable::ListCodeTable(CoverOrder order, CoverRule rule) : elements(order), coverRule(rule) {}

ListCodeTable::ListCodeTable(const ListCodeTable& other)
    : CodeTable(other), elements(other.elements), coverRule(other.coverRule) {
    // The pending change itself is not copied, but `numSets` would already include it, so the copy
    // could neither commit it nor roll it back.
    if (other.GetChange()) throw OperationFailure("Clone", "A change is pending.");
    // The base class copied the pointer to the borrowed log; clearing it keeps the copy from
    // writing there.
    ctLog = nullptr;
    // The coverers are made anew and not copied. A table without a database gets them later, from
    // `UseThisStuff`.
    if (db) MakeCoverers();
}

void ListCodeTable::UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                                 uint32_t maxSetLength, uint32_t minSupport) {
    // Must come first, because `MakeCoverers` reads the `dataType` that it sets.
    CodeTable::UseThisStuff(database, type, init, maxSetLength, minSupport);
    MakeCoverers();
}

void ListCodeTable::MakeCoverers() {
    coverer.emplace(dataType, coverRule);
    // Only a greedy table measures a single row with overlap.
    rowMeasurer.emplace(dataType, coverRule.greedy ? coverRule : CoverRule{});
}

void ListCodeTable::Add(ItemSetPtr candidate, uint64_t candidateId) {
    const size_t position = elements.PlaceFor(*candidate);
    Insert(position, std::move(candidate), candidateId);
}

void ListCodeTable::AddStored(ItemSetPtr element) {
    // These two orders follow from the history of a table, so only the file still knows them.
    const CoverOrder order = elements.GetOrder();
    const bool append = order == CoverOrder::Random || order == CoverOrder::StackInverse;
    const size_t position = append ? elements.Size() : elements.PlaceFor(*element);
    Insert(position, std::move(element), ItemSetCounts::kNoCandidateId);
    CommitAdd(false);
}

void ListCodeTable::Insert(size_t position, ItemSetPtr element, uint64_t candidateId) {
    // A union of two elements arrives with their counts.
    element->usageCount = element->extraCount = 0;
    element->SetAllUnused();
    elements.Insert(position, element);
    ++numSets;
    addition = {ChangeType::Add, std::move(element), candidateId};
    // No cover has saved any usages for this change yet, so a rollback before the first cover
    // leaves the usages alone.
    countsSaved = false;
}

void ListCodeTable::Del(const ItemSet& element, Deletion how) {
    const size_t position = elements.Find(element);
    // The count drops at once, but a pending deletion leaves the element in `elements` until the
    // commit. `GetCodes` and `GetItemSetList` filter it out meanwhile.
    --numSets;
    // No row uses the element, so it can go without a cover and without becoming a pending change.
    if (how == Deletion::Immediate && element.usageCount == 0) return elements.Erase(position);

    deletion = {ChangeType::Delete, elements.GetSets()[position]};
    countsSaved = false;
    if (how == Deletion::Immediate) {
        // Its rows need other codes.
        CoverDB(curStats);
        CommitLastDel(false);
    }
}

// Finishes the usages of a change for both kinds of commit. `GetChange` must still find the change
// here, so callers clear `addition` or `deletion` only afterwards.
void ListCodeTable::Settle(bool updateLog) {
    if (countsSaved && GetChange()) KeepChange();
    // Where no usage changed, the saved ones are still those of an earlier change.
    if (!countsSaved) elements.BackupUsages();
    countsSaved = false;
    if (updateLog) UpdateCTLog();
}

void ListCodeTable::CommitAdd(bool updateLog) {
    Settle(updateLog);
    addition = {};
    BackupStats();
}

void ListCodeTable::CommitLastDel(bool updateLog) {
    if (!deletion) return;
    Settle(updateLog);
    // `GetSkipped` finds the place through `deletion`, which therefore has to be cleared after the
    // erasure.
    elements.Erase(GetSkipped());
    deletion = {};
    // Under a pending addition the trial cover's figures become the current ones, while the
    // previous ones go on describing the table before the addition.
    if (addition) {
        curStats = pruneStats;
    } else {
        BackupStats();
    }
}

void ListCodeTable::RollbackAdd() {
    if (!addition) return;
    RollbackCounts();
    elements.Erase(elements.Find(*addition.element));
    --numSets;
    addition = {};
    RollbackStats();
}

void ListCodeTable::RollbackLastDel() {
    if (!deletion) return;
    // The element never left the list, so clearing `deletion` is enough to bring it back at its
    // old place.
    RollbackCounts();
    ++numSets;
    deletion = {};
    // While an addition is pending, the current statistics belong to it and the trial wrote to the
    // prune statistics, so there is nothing to restore.
    if (!addition) RollbackStats();
}

void ListCodeTable::RollbackCounts() {
    // Clearing the flag makes a second call do nothing. Otherwise the swap would undo itself: with
    // 5 saved and 3 current, the first call gives 5 and a second would give 3 again.
    if (!std::exchange(countsSaved, false)) return;
    elements.RollbackUsageCounts();
    alphabetCounts.swap(prevAlphabetCounts);
}

// Has to run before a cover changes any usage. The flag then vouches for both copies, the
// elements' and the alphabet's.
void ListCodeTable::SaveCounts() {
    elements.BackupUsages();
    prevAlphabetCounts = alphabetCounts;
    countsSaved = true;
}

size_t ListCodeTable::GetSkipped() const {
    return deletion ? elements.Find(*deletion.element) : RowCoverer::kSkipNone;
}

std::vector<Code> ListCodeTable::GetCodes() const {
    std::vector<Code> codes;
    for (const ItemSetPtr& element : elements.GetSets()) {
        // Compares pointers, not items. With no deletion pending `deletion.element` is null, and
        // nothing is left out.
        if (element != deletion.element) codes.push_back({element.get(), element->usageCount});
    }
    return codes;
}

ItemSetList ListCodeTable::GetItemSetList() {
    ItemSetList list = elements.GetSets();
    std::erase(list, deletion.element);
    return list;
}

// The span needs one usage for each element of `GetItemSetList`, in that order; a shorter one
// would be read past its end. The previous usage is set as well, so the replacement does not look
// like a rise or a fall.
void ListCodeTable::SetUsageCounts(std::span<const uint32_t> usages) {
    auto usage = usages.begin();
    for (const ItemSetPtr& element : GetItemSetList()) {
        element->prevUsageCount = element->usageCount = *usage++;
    }
}

}  // namespace kav
