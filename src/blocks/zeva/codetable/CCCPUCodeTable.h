#pragma once

#include "blocks/dwisk/codetable/coverpartial/CCCPCodeTable.h"
#include "blocks/zeva/structs/ItemSetSorted.h"

namespace kav {

/// The part of the cached usage-list table that is the same in every representation, so that a
/// compressor can ask any `CodeTable` for it with a `dynamic_cast`.
class SortedIndexUser {
public:
    /// Borrows the index; null detaches it. Before the next commit it must hold, under the id of
    /// every item, a singleton with the rows that use the item's code. Commits keep those up.
    void SetCodeTable(ItemSetSorted* index) { sortedIndex = index; }

protected:
    ~SortedIndexUser() = default;

    ItemSetSorted* sortedIndex = nullptr;
};

/// The cached table that also knows where its codes are used. After every commit an element's
/// `GetUsages()` are the rows whose cover uses it and its `usageCount` is their number; its
/// `prevUsageCount` is that of before the last commit that moved any of them.
///
/// Commits write to the elements, so this table cannot be copied or replay changes.
template <ItemSetType T>
class CCCPUCodeTable : public CCCPCodeTable<T>, public SortedIndexUser {
public:
    static constexpr const char* GetConfigBaseName() { return "cccoverpartial-usg"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }
    std::string GetShortName() const override { return "cccpu"; }
    bool KeepsUsageRows() const override { return true; }

    void CommitAdd(bool updateLog) override;
    void CommitLastDel(bool updateLog) override;

    std::unique_ptr<CodeTable> Clone() const override { return CodeTable::Clone(); }
    std::optional<Failure> CloneRefusal() const override { return CodeTable::CloneRefusal(); }
    void AddAndCommit(ItemSetPtr, uint64_t) override { throw CodeTable::Refusal("AddAndCommit"); }
    void DelAndCommit(const ItemSet&) override { throw CodeTable::Refusal("DelAndCommit"); }
    void UndoPrune(ItemSetPtr) override { throw CodeTable::Refusal("UndoPrune"); }

private:
    /// Moves the rows of the pending change between the codes; returns those of the changed set.
    RowList MoveRows();
};

extern template class CCCPUCodeTable<ItemSetType::Uint16>;
extern template class CCCPUCodeTable<ItemSetType::BAI32>;
extern template class CCCPUCodeTable<ItemSetType::BM128>;

}  // namespace kav
