#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zaro/itemstructs/ItemSet.h"

// With n splits, the tables of a joint model have the indices 0 to n - 1 for the splits' own item
// sets and n for the common ones.

namespace kav {

/// One item set of a joint model, with its copy in the code table of every split that has it.
struct IsRecord {
    /// Without copies yet.
    explicit IsRecord(size_t numSplits) : copies(numSplits) {}
    /// For a singleton, which is no element of any code table: one set serves as every copy.
    IsRecord(const ItemSetPtr& singleton, size_t numSplits)
        : id(singleton->GetDNID()), copies(numSplits, singleton) {}

    void SetItemSetAt(ItemSetPtr set, uint32_t split);
    /// The copy that stands for a record of this table.
    const ItemSet& GetItemSet(uint32_t table) const {
        return *copies[table < copies.size() ? table : 0];
    }

    std::string id;  ///< The items, ascending, joined by "-".
    ItemSetList copies;
    double entryCost = 0;   ///< The bits that writing the set into a table takes.
    double importance = 0;  ///< The bits by which the total size would grow without it.
    uint64_t serial = 0;    ///< Larger in a later record; 0 for a singleton.
};

/// The records of one table in order of arrival, with an undo for one deletion. A record stays at
/// its address for as long as it is in the list.
class PseudoCT {
public:
    using Records = std::vector<std::unique_ptr<IsRecord>>;

    const Records& GetRecords() const { return mRecords; }
    size_t Size() const { return mRecords.size(); }
    IsRecord& operator[](size_t position) { return *mRecords[position]; }
    const IsRecord& operator[](size_t position) const { return *mRecords[position]; }

    void Add(IsRecord record);
    void RollbackLastAdd() { mRecords.pop_back(); }

    /// `CommitLastDel` or `RollbackLastDel` must follow.
    void Del(size_t position);
    void CommitLastDel() { mLastDeleted.reset(); }
    void RollbackLastDel();

    /// By `CTRecordOrder`; `table` is this list's own index.
    void Sort(uint32_t table);

private:
    Records mRecords;
    std::unique_ptr<IsRecord> mLastDeleted;
    size_t mLastDeletedPosition = 0;
};

/// The order in which a table's records are written: descending by importance, then by length, then
/// by support over all copies, and then lexicographically.
struct CTRecordOrder {
    bool operator()(const IsRecord& a, const IsRecord& b) const;

    uint32_t table;
};

}  // namespace kav
