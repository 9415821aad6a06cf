#pragma once

#include "blocks/dwisk/codetable/coverpartial/PartialCodeTable.h"

namespace kav {

/// The basic cover-partial table: longer elements first, and of equal ones the older. The factory
/// knows it as "coverpartial-basic", since its own name goes to the cached table.
class CPCodeTable : public PartialCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial"; }

    CPCodeTable() = default;

    std::string GetShortName() const override { return "cp"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }

    std::span<const uint32_t> GetAlphabetCounts() const override { return alphabetCounts; }
    size_t GetAlphabetLength() const { return alphabetCounts.size(); }

protected:
    using PartialCodeTable::PartialCodeTable;

    /// Laplace corrections do not enter the sizes.
    void FillSizes(CoverStats& stats) override { SumSizes(stats, 0, false); }
};

}  // namespace kav
