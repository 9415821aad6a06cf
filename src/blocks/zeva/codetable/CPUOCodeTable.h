/*
 * Gives the ordered cover table its own names and marks it as one that keeps usage rows; the
 * covering itself stays with CPOCodeTable, and a database with bins is refused by an exception.
 */
#pragma once

#include "blocks/dwisk/codetable/coverpartial/CPOCodeTable.h"

namespace kav {

/// The ordered table with usage rows, for databases without bins.
class CPUOCodeTable final : public CPOCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial-usg-orderly"; }

    explicit CPUOCodeTable(std::string_view name = {}) : CPOCodeTable(name, GetConfigBaseName()) {}

    std::string GetShortName() const override { return ShortName("cpuo"); }
    std::string GetConfigName() const override { return GetConfigBaseName(); }
    bool KeepsUsageRows() const override { return true; }

private:
    void CoverBinnedDB(CoverStats&) override { throw BinsRefusal(); }
};

}  // namespace kav
