#pragma once

#include <optional>
#include <unordered_map>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/cache/CachedCover.h"
#include "blocks/dwisk/codetable/coverpartial/cache/CountChanges.h"
#include "blocks/dwisk/codetable/coverpartial/cache/RunningSize.h"

namespace kav {

/// The cached cover-partial table, that of the central compression run. It never covers the whole
/// database: a change is worked out on the rows it touches, and measured by the counts it changes.
/// Elements stand longest first and, within a length, in order of arrival.
///
/// The usages are kept beside the elements. Only `GetItemSetList`, `EndOfDwisk` and the corrections
/// write them into the sets, so copies of a table can share their elements across threads.
///
/// Once loaded from a file or corrected, the table encodes rows but cannot weigh further changes.
template <ItemSetType T>
class CCCPCodeTable : public CodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "cccoverpartial"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }
    std::string GetShortName() const override { return "cccp"; }

    std::unique_ptr<CodeTable> Clone() const override;
    std::optional<Failure> CloneRefusal() const override { return std::nullopt; }
    void UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                      uint32_t maxSetLength = 0, uint32_t minSupport = 0) override;

    void Add(ItemSetPtr candidate, uint64_t candidateId) override;
    void Del(const ItemSet& element, Deletion how) override;
    void CoverDB(CoverStats& stats) override {
        binned ? CoverBinnedDB(stats) : CoverNoBinsDB(stats);
    }
    void CommitAdd(bool updateLog) override;
    void CommitLastDel(bool updateLog) override;
    void RollbackAdd() override { Rollback(ChangeType::Add); }
    void RollbackLastDel() override { Rollback(ChangeType::Delete); }
    void RollbackCounts() override;

    void AddAndCommit(ItemSetPtr candidate, uint64_t candidateId) override;
    void DelAndCommit(const ItemSet& element) override;
    void UndoPrune(ItemSetPtr element) override;
    void EndOfDwisk() override { SyncCounts2ItemSets(); }

    /// A pending addition is not among them yet, and a pending deletion still is.
    std::vector<Code> GetCodes() const override;
    ItemSetList GetItemSetList() override;
    ItemSetList GetSingletonList() const override { return MakeSingletons(); }
    /// As of the last commit; 0 for a set that is no element.
    uint32_t GetUsageCount(const ItemSet& element) const override;

    using CodeTable::CalcEncodedDbSize;
    using CodeTable::CalcTransactionCodeLength;
    void CalcTotalSize(CoverStats& stats) override;
    /// Another measure, in which the table pays universal codes for set and code lengths.
    void CalcTotalSize2015(CoverStats& stats);
    double CalcTransactionCodeLength(const ItemSet& row) override;
    double CalcEncodedDbSize(const Database& other) override { return SumRowLengths(other); }

    /// Prints the elements' candidate ids.
    void DebugPrint() const;

protected:
    ItemSetList GetDroppedElements() override { return mDropped; }
    void SetUsageCounts(std::span<const uint32_t> usages) override;
    void AddStored(ItemSetPtr element) override;

    const ElementList& GetElements() const { return mCover->GetElements(); }
    void CoverUnlessDone() {
        if (!mIsCovered) CoverDB(curStats);
    }
    /// The item's usage before the last cover, unless that was rolled back.
    uint32_t GetPrevAlphabetCount(Item item) const {
        return mItemChanges.GetBefore(alphabetCounts, item);
    }

    std::optional<CachedCover<T>> mCover;
    /// In cover order. After a cover they hold the pending change, with 0 for a set being deleted.
    std::vector<uint32_t> usageCounts;

    ChangeType changeType = ChangeType::None;
    ItemSetPtr changedItemSet;
    uint32_t changePosition = 0;
    uint32_t changedUsage = 0;  ///< Of a set being added.

private:
    struct UsageCounter;

    void InitCoverDB();
    void SetProvideOccs() { db->EnableFastDBOccurences(); }
    void SyncCounts2ItemSets();

    void BeginChange(ChangeType type, ItemSetPtr set, uint32_t position);
    void CoverNoBinsDB(CoverStats& stats) { CoverChange("CoverNoBinsDB", {}, stats); }
    void CoverBinnedDB(CoverStats& stats) { CoverChange("CoverBinnedDB", mBinCounts, stats); }
    void CoverChange(const char* operation, std::span<const uint32_t> weights, CoverStats& stats);
    void EndChange();
    void Rollback(ChangeType type);
    RunningSize CalcTotalSizeForCover() const;
    void CommitCounts();
    void EnterElement(uint32_t usage);
    void ForgetElement();

    std::unordered_map<const ItemSet*, uint32_t> committedUsages;
    bool binned = false;
    std::vector<uint32_t> mBinCounts;
    CountChanges mElementChanges;
    CountChanges mItemChanges;
    RunningSize mCommittedSize;
    ItemSetList mDropped;          ///< The elements whose usage the last commit lowered.
    bool mIsCovered = false;       ///< Whether the counts hold the pending change.
    bool mHasGivenUsages = false;  ///< Whether the usages were handed in instead of counted.
};

extern template class CCCPCodeTable<ItemSetType::Uint16>;
extern template class CCCPCodeTable<ItemSetType::BAI32>;
extern template class CCCPCodeTable<ItemSetType::BM128>;

}  // namespace kav
