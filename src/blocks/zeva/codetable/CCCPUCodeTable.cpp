/*
 * Keeps the usage rows of the codes in step with the cover on every commit. Both commits call
 * MoveRows while the change is still pending: it compares the cover before and after, collects the
 * rows that each code gained or lost, and applies them to the elements and, if an index is lent,
 * to its singletons. The base class then finishes the commit.
 */
#include "blocks/zeva/codetable/CCCPUCodeTable.h"

#include "blocks/dwisk/codetable/RowMoves.h"

namespace kav {
namespace {

/// Gathers the moves of one change; a code whose rows stay gets no entry.
struct MoveCollector {
    // The side does not matter here, as the rows of the changed set all go one way: to it on an
    // addition, away from it on a deletion.
    void ChangedSet(const auto& block, const auto& rows) {
        block.ForEachMovedRow(rows, [&](uint32_t row, Side) { changedSetRows.push_back(row); });
    }
    void Element(uint32_t position, const auto& block, const auto& rows) {
        Note(elements, position, block, rows);
    }
    void Singleton(Item item, const auto& block, const auto& rows) {
        if (withItems) Note(items, item, block, rows);
    }

    static void Note(MovesByCode& moves, uint32_t code, const auto& block, const auto& rows) {
        RowMoves* found = nullptr;
        block.ForEachMovedRow(rows, [&](uint32_t row, Side side) {
            // The entry is made at the first moved row, so a code without any keeps its
            // prevUsageCount from an earlier commit.
            if (!found) found = &moves[code];
            (side == Side::After ? found->started : found->stopped).push_back(row);
        });
    }

    bool withItems;
    RowList changedSetRows;
    MovesByCode elements;
    MovesByCode items;
};

void UpdateUsages(ItemSet& set, const RowMoves& moves) {
    set.BackupUsage();
    moves.ApplyTo(set);
    // Counted from the updated rows: with 12 rows, 3 stopped and 1 started, it becomes 10.
    set.usageCount = static_cast<uint32_t>(set.GetUsages().size());
}

void UpdateAlphabetUsages(ItemSetSorted& index, const MovesByCode& items) {
    for (const auto& [item, moves] : items) {
        ItemSet* singleton = index.GetItemSet(item);
        if (!singleton) {
            throw OperationFailure("UpdateAlphabetUsages", "The index lacks a singleton.",
                                   "item " + std::to_string(item));
        }
        UpdateUsages(*singleton, moves);
        index.NoteMove(item);
    }
}

}  // namespace

template <ItemSetType T>
void CCCPUCodeTable<T>::CommitAdd(bool updateLog) {
    if (this->changeType != ChangeType::Add) return;
    ItemSet& added = *this->changedItemSet;
    added.ResetUsage();
    added.SetUsage(MoveRows());
    added.usageCount = added.prevUsageCount = static_cast<uint32_t>(added.GetUsages().size());
    CCCPCodeTable<T>::CommitAdd(updateLog);
}

template <ItemSetType T>
void CCCPUCodeTable<T>::CommitLastDel(bool updateLog) {
    if (this->changeType != ChangeType::Delete) return;
    MoveRows();
    CCCPCodeTable<T>::CommitLastDel(updateLog);
}

template <ItemSetType T>
RowList CCCPUCodeTable<T>::MoveRows() {
    this->CoverUnlessDone();
    // Without an index there is nowhere to keep the rows of singletons, so their moves are not
    // collected.
    MoveCollector collector{.withItems = sortedIndex != nullptr};
    this->mCover->Compare(collector);
    for (const auto& [position, moves] : collector.elements) {
        ItemSet& element = *this->GetElements()[position];
        UpdateUsages(element, moves);
        if (sortedIndex) sortedIndex->NoteMove(element.id);
    }
    if (sortedIndex) UpdateAlphabetUsages(*sortedIndex, collector.items);
    return std::move(collector.changedSetRows);
}

template class CCCPUCodeTable<ItemSetType::Uint16>;
template class CCCPUCodeTable<ItemSetType::BAI32>;
template class CCCPUCodeTable<ItemSetType::BM128>;

}  // namespace kav
