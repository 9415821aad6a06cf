#pragma once

#include "blocks/dwisk/codetable/ListCodeTable.h"

namespace kav {

/// The plainest table: every cover starts from scratch. It alone can prune before a candidate is
/// accepted, and stored tables are loaded into it to measure and encode data.
class CFCodeTable final : public ListCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverfull"; }

    std::unique_ptr<CodeTable> Clone() const override;
    std::optional<Failure> CloneRefusal() const override { return std::nullopt; }
    std::optional<Failure> PrePruningRefusal() const override { return std::nullopt; }
    std::string GetShortName() const override { return "cf"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }

    void Del(const ItemSet& element, Deletion how) override;
    void CoverDB(CoverStats& stats) override;
    void CommitAdd(bool updateLog) override;
    void CommitLastDel(bool updateLog) override;
    void CommitAllDels(bool /*updateLog*/) override { keptDeletions.clear(); }
    void RollbackAdd() override;
    void RollbackAllDels() override;

    ItemSetList GetSingletonList() const override { return MakeSingletons(); }

    using ListCodeTable::CalcEncodedDbSize;
    using ListCodeTable::CalcTransactionCodeLength;
    void CalcTotalSize(CoverStats& stats) override { FillSizes(stats); }
    double CalcCodeTableSize() override;
    double CalcTransactionCodeLength(const ItemSet& row, std::span<const double> lengths) override {
        return RowLength(row, lengths);
    }
    double CalcEncodedDbSize(const Database& other) override { return SumRowLengths(other); }
    void CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows) override;
    void CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows, bool startAtOne) override;

    void NormalizeUsageCounts(uint64_t total) override;
    void AddSTSpecialCode() override { EnableEscapeCode(); }

    /// Also makes every element's support its number of rows.
    std::unique_ptr<Database> EncodeDB(bool withSingletons, const std::string& baseName) override;
    double EncodeRow(const ItemSet& row, std::vector<Item>& codes) override;
    void WriteCodeFile(const Database& encoded, const std::string& path) const override;
    void WriteCodeLengthsToFile(const std::string& path) const override;
    void WriteCountsToFile(const std::string& path) const override;
    void WriteCover(const CoverStats& stats, const std::string& path) override;

private:
    /// A committed deletion that can still be undone.
    struct DelInfo {
        size_t position;
        ItemSetPtr set;
    };

    std::vector<uint32_t> GetElementUsages() const;

    std::vector<DelInfo> keptDeletions;  ///< Oldest first.
    bool mRecordDeletion = false;
    bool mPrunedSinceAdd = false;
};

}  // namespace kav
