#pragma once

#include "blocks/dwisk/codetable/coverpartial/PartialCodeTable.h"

namespace kav {

/// The checkpoint table. Every row has a cover set whose checkpoint k is what the committed
/// elements of n + 1 - k or more items leave of its n items, so a change resumes at its own length.
/// A commit makes the later checkpoints stale, and they are rebuilt when they are next needed.
class CCPCodeTable : public PartialCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "ccoverpartial"; }

    void SetDatabase(Database& database) override;
    std::string GetShortName() const override { return "ccp"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }

    ItemSetList GetPrePruneList() override { throw *CCPCodeTable::PrePruningRefusal(); }
    std::optional<Failure> PrePruningRefusal() const override {
        return Refusal("GetPrePruneList", kPrePruningHint);
    }
    ItemSetList GetSingletonList() const override { return MakeSingletons(); }

    using PartialCodeTable::CalcEncodedDbSize;
    using PartialCodeTable::CalcTransactionCodeLength;
    void CalcTotalSize(CoverStats& stats) override { FillSizes(stats); }
    double CalcCodeTableSize() override { return curStats.encCTSize = TableSize(stSpecialCode); }
    double CalcEncodedDbSize(const Database& other) override { return SumRowLengths(other); }
    void AddSTSpecialCode() override { EnableEscapeCode(); }
    double CalcTransactionCodeLength(const ItemSet& row, std::span<const double> lengths) override {
        return RowLength(row, lengths);
    }

    /// The change, and on a second line the usages that it altered, by position.
    void UpdateCTLog() override;

private:
    void CoverEverything() override;
    Resumption Resume(uint32_t row, size_t position) override;
    void KeepChange() override;

    /// The row's last checkpoint that lies before the pending change.
    uint32_t CheckpointBeforeChange(uint32_t row) const;
    size_t NumElementsOfAtLeast(uint32_t length) const;

    std::vector<std::unique_ptr<CoverSet>> coverSets;
};

}  // namespace kav
