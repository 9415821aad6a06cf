/*
 * Keeps the records of a table in a list that can undo one deletion, and defines the order in
 * which they are written.
 */
#include "blocks/verudoze/Records.h"

#include <algorithm>
#include <tuple>

namespace kav {
namespace {

uint64_t SumSupports(const IsRecord& record) {
    uint64_t support = 0;
    // A record of a split's own table has a copy in that split only; the other places are null.
    for (const ItemSetPtr& copy : record.copies) support += copy ? copy->support : 0;
    return support;
}

}  // namespace

void IsRecord::SetItemSetAt(ItemSetPtr set, uint32_t split) {
    // Must come before the move, which leaves `set` empty.
    id = set->GetDNID();
    copies[split] = std::move(set);
}

void PseudoCT::Add(IsRecord record) {
    mRecords.push_back(std::make_unique<IsRecord>(std::move(record)));
}

void PseudoCT::Del(size_t position) {
    // There is room for one deleted record: a second deletion before the commit or rollback would
    // destroy the first.
    mLastDeleted = std::move(mRecords[position]);
    mLastDeletedPosition = position;
    mRecords.erase(mRecords.begin() + position);
}

void PseudoCT::RollbackLastDel() {
    // Deleting position 1 of A, B, C leaves A, C, and inserting at 1 restores A, B, C. This holds
    // only if the list has not changed in between.
    mRecords.insert(mRecords.begin() + mLastDeletedPosition, std::move(mLastDeleted));
}

void PseudoCT::Sort(uint32_t table) {
    std::ranges::stable_sort(mRecords, CTRecordOrder{table},
                             [](const auto& record) -> const IsRecord& { return *record; });
}

bool CTRecordOrder::operator()(const IsRecord& a, const IsRecord& b) const {
    const auto rank = [this](const IsRecord& record) {
        return std::tuple(record.importance, record.GetItemSet(table).GetLength(),
                          SumSupports(record));
    };
    // The ranks are compared downwards, but the final tie-break runs upwards. At equal importance,
    // a set of 3 items precedes one of 2, whatever their supports.
    if (rank(a) != rank(b)) return rank(a) > rank(b);
    return a.GetItemSet(table).CmpLexicographically(b.GetItemSet(table)) < 0;
}

}  // namespace kav
