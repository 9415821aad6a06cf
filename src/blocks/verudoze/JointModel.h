#pragma once

#include <span>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/verudoze/AcceptRule.h"
#include "blocks/verudoze/Records.h"

namespace kav {

/// A table of item sets per split and one common table, with their sizes. The tables are lists of
/// records. The covering is done by one code table per split, which has the split's own sets and
/// the common ones as its elements. The model borrows those, bound, and the whole database.
///
/// One change is pending at a time, and the tentative sizes are those with that change.
class JointModel {
public:
    using RecordList = std::vector<const IsRecord*>;

    /// Starts with empty tables. Items with `minSupport` rows get a record to be paired by.
    JointModel(const Database& whole, std::span<const std::unique_ptr<CodeTable>> codeTables,
               uint32_t minSupport);

    const Database& GetDatabase() const { return mDb; }
    uint32_t GetNumSplits() const { return mNumCombinedCTs; }
    uint32_t GetCommonIndex() const { return mNumCombinedCTs; }
    const CodeTable& GetCodeTable(uint32_t split) const { return *mCodeTables[split]; }
    const PseudoCT& GetTable(uint32_t table) const { return mTables[table]; }
    /// The splits that a table's sets cover: its own, or all of them.
    std::span<const uint32_t> SplitsOf(uint32_t table) const;

    /// The records to be paired: for the common table, the singletons come before its own.
    RecordList GetRecords(uint32_t table) const;
    /// No record so far has this serial or a larger one.
    uint64_t GetNextSerial() const { return mNextSerial; }

    // --- Usages, without the pending change. A record's are summed over the table's splits.

    uint32_t GetUsageCount(const ItemSet& copy, uint32_t split) const;
    uint32_t GetPrevUsageCount(const ItemSet& copy, uint32_t split) const;
    uint32_t GetUsageCount(const IsRecord& record, uint32_t table) const;
    uint32_t GetPrevUsageCount(const IsRecord& record, uint32_t table) const;

    /// The rows of the split whose cover uses the copy's code, in the split's own numbering, so
    /// that the rows of two sets compare within one split only; the estimates count them split by
    /// split. Rough for a singleton: the first rows that hold the item stand for those that use
    /// its code.
    std::span<const uint32_t> GetUsages(const ItemSet& copy, uint32_t split) const;
    /// The rows of the record's copies in the table's splits, split after split: for the common
    /// table ascending within each split's stretch only. No estimate reads this list.
    RowList GetUsageList(const IsRecord& record, uint32_t table) const;
    RowList GatherUsagesForCommonCT(const IsRecord& record) const {
        return GetUsageList(record, GetCommonIndex());
    }

    // --- Sizes

    const JointSizes& GetSizes() const { return mCommitted; }
    const JointSizes& GetTentativeSizes() const { return mTentative; }
    double GetTotalSize() const { return mCommitted.CalcTotalEncodedSizeFromIndividualSizes(); }
    /// Measures every table and split anew.
    double CalcTotalEncodedSize();

    /// The bits that writing the set into a table takes.
    double CalcEntryCost(const ItemSet& set) const;
    double CalcEncodedSizeOfItemSetByST(const ItemSet& set) const;
    /// The share of the rows that would hold the set if its items were independent.
    double CalcExpectation(const ItemSet& set) const;

    // --- An addition. A candidate for the common table goes into every split's own table as well.

    void AddCandidateToAllCTs(const ItemSet& candidate, uint32_t table);
    // Both follow, in this order.
    void CommitAcceptedChanges(const Verdict& verdict);
    void RollbackRejectedChanges(const Verdict& verdict, uint32_t table);

    // --- A deletion

    /// Returns the bits by which it lets the total grow. A commit or a rollback must follow.
    double Del(uint32_t table, size_t position);
    void CommitLastDel(uint32_t table);
    void RollbackLastDel(uint32_t table);
    /// At once and for good.
    void DelUnused(uint32_t table, size_t position);

    double CalcCostOfDeletion(uint32_t table, size_t position);
    void CalcImportanceOfItemSetsInAllCTs();
    /// Gives every copy its support in its split, and puts every table in `CTRecordOrder`.
    void SortTables();

private:
    void UpdateSingletonsCCT(uint32_t minSupport);
    RecordList CollectItemSetRecordsInCCT() const;
    IsRecord MakeRecord(double entryCost);

    double CalcEncodedSizeOfCTFromSingleCT(uint32_t table) const;
    /// Sets the tentative cost of the table, and the tentative sizes of its splits.
    void Measure(uint32_t table);
    void CommitSizes(uint32_t table);
    void ResetTentativeSizes();

    const Database& mDb;
    std::span<const std::unique_ptr<CodeTable>> mCodeTables;
    uint32_t mNumCombinedCTs;
    std::vector<uint32_t> mAllSplits;

    std::vector<PseudoCT> mTables;
    PseudoCT mAlphabetTable;  ///< It never changes and costs nothing.
    uint64_t mNextSerial = 1;

    JointSizes mCommitted;
    JointSizes mTentative;
};

}  // namespace kav
