#pragma once

#include "blocks/dwisk/codetable/ListCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/UsageRows.h"

namespace kav {

/// The base of the list tables that, after a change, cover only the rows that hold the changed
/// element, and those only from the step at which it is chosen. Without a pending change
/// `CoverDB` covers everything, as a loaded table needs first.
///
/// A variant that answers `KeepsUsageRows` with true has them moved at every commit, so a rejected
/// candidate costs nothing more.
class PartialCodeTable : public ListCodeTable {
public:
    void UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                      uint32_t maxSetLength = 0, uint32_t minSupport = 0) override;
    void SetDatabase(Database& database) override;
    bool NeedsDBOccurrences() const override { return true; }

    void CoverDB(CoverStats& stats) override;
    void CommitAllDels(bool) override { throw Refusal("CommitAllDels", kPrePruningHint); }
    void RollbackAllDels() override { throw Refusal("RollbackAllDels", kPrePruningHint); }
    std::optional<Failure> PrePruningRefusal() const override {
        return Refusal("CommitAllDels", kPrePruningHint);
    }

    const RowList& GetAlphabetUsage(Item item) const override;
    void UpdateCTLog() override;

protected:
    /// A row's cover, once the first `numPassed` elements have had their turn.
    struct Resumption {
        CoverSet& cover;
        size_t numPassed;
    };

    using ListCodeTable::ListCodeTable;

    virtual void CoverNoBinsDB(CoverStats& stats) { Cover(stats); }
    virtual void CoverBinnedDB(CoverStats& stats) { Cover(stats); }
    /// For the variants that cannot weigh rows.
    static Failure BinsRefusal();

    virtual void CoverEverything();
    /// Where covering the row starts, for the change at `position`: by default at the beginning.
    virtual Resumption Resume(uint32_t row, size_t position);
    void KeepChange() override;

    RowList changedRows;  ///< Those whose cover the pending change alters.

private:
    void Cover(CoverStats& stats);
    void CoverChange();
    const RowList& RowsToRecover();

    /// Gives `visit` the row, the end of its cover before the change, and the end after it.
    template <class Visitor>
    void Recover(const RowList& rows, Visitor visit);

    std::optional<UsageRows> mUsageRows;
};

}  // namespace kav
