#pragma once

#include <functional>
#include <optional>

#include "blocks/dwisk/codetable/CTISList.h"
#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/dwisk/codetable/RowCoverer.h"

namespace kav {

/// The base of the tables that keep their usages in the elements themselves, and so share no
/// element with another table. It does the bookkeeping of changes, the cover from scratch and the
/// sizes; a variant says what `CoverDB` does, and which of the other mechanisms it offers.
class ListCodeTable : public CodeTable {
public:
    void UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                      uint32_t maxSetLength = 0, uint32_t minSupport = 0) override;

    void Add(ItemSetPtr candidate, uint64_t candidateId) override;
    void Del(const ItemSet& element, Deletion how) override;
    void CommitAdd(bool updateLog) override;
    void CommitLastDel(bool updateLog) override;
    void RollbackAdd() override;
    void RollbackLastDel() override;
    void RollbackCounts() override;

    ItemSetList GetPrePruneList() override { return elements.BuildPrePruneList(); }
    std::vector<Code> GetCodes() const override;
    ItemSetList GetItemSetList() override;

    using CodeTable::CalcTransactionCodeLength;
    using CodeTable::CoverMaskedDB;
    double CalcTransactionCodeLength(const ItemSet& row) override { return RowLength(row, {}); }
    void CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows) override;

protected:
    /// An element that is tentatively added or deleted. Either way it stands in the list.
    struct Change {
        ChangeType type = ChangeType::None;
        ItemSetPtr element;
        uint64_t candidateId = ItemSetCounts::kNoCandidateId;

        explicit operator bool() const { return type != ChangeType::None; }
    };

    struct MaskedCover {
        bool weighRows = false;
        bool startAtOne = false;
        bool withEscapeCode = false;
    };

    explicit ListCodeTable(CoverOrder order = CoverOrder::LengthClasses, CoverRule rule = {});
    ListCodeTable(const ListCodeTable& other);

    ItemSetList GetDroppedElements() override { return elements.BuildPostPruneList(); }
    void SetUsageCounts(std::span<const uint32_t> usages) override;
    void AddStored(ItemSetPtr element) override;

    /// The innermost pending change.
    const Change& GetChange() const { return deletion ? deletion : addition; }
    /// The position of the element whose deletion is pending, which no cover may use.
    size_t GetSkipped() const;
    /// Called at a commit, while the change is still pending, if a cover has changed the usages.
    virtual void KeepChange() {}

    // --- Counting. A cover first saves or resets the counts, so that it can be rolled back.

    void SaveCounts();
    virtual void ResetCounts(uint32_t start);
    void Count(const RowCodes& codes, int64_t weight);
    /// Covers every row from scratch. `visit` gets the number and the codes of each.
    void CountAllRows(const std::function<void(uint32_t, const RowCodes&)>& visit = {});
    void CoverListedRows(CoverStats& stats, std::span<const uint32_t> rows, MaskedCover how);

    // --- Sizes

    /// The total of the usages and then the sizes, at the end of a cover.
    void Measure(CoverStats& stats);
    virtual void FillSizes(CoverStats& stats);
    void SumSizes(CoverStats& stats, uint32_t numCorrections, bool withEscapeCode) const;
    double TableSize(bool withEscapeCode) const;
    /// With an escape code and `escapeLengths`, an item of usage 0 costs its entry of those.
    double RowLength(const ItemSet& row, std::span<const double> escapeLengths);
    double CodeLength(uint32_t usage) const { return CalcCodeLength(usage, curStats.usgCountSum); }
    void EnableEscapeCode();

    CTISList elements;
    CoverRule coverRule;
    std::optional<RowCoverer> coverer;      ///< For the table's own database.
    std::optional<RowCoverer> rowMeasurer;  ///< For the length of any one row.
    Change addition;
    Change deletion;
    bool countsSaved = false;  ///< Whether a cover has changed the usages since the change began.

private:
    void Insert(size_t position, ItemSetPtr element, uint64_t candidateId);
    void Settle(bool updateLog);
    void MakeCoverers();
    uint64_t SumUsages() const;

    std::vector<uint32_t> prevAlphabetCounts;
};

}  // namespace kav
