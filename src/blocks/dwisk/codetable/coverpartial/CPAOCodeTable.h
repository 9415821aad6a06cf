#pragma once

#include "blocks/dwisk/codetable/coverpartial/CPOCodeTable.h"

namespace kav {

/// The ordered table that knows in which rows every code is used, on binned data too.
class CPAOCodeTable final : public CPOCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial-alt-orderly"; }

    explicit CPAOCodeTable(std::string_view name = {}) : CPOCodeTable(name, GetConfigBaseName()) {}

    std::string GetShortName() const override { return ShortName("cpoa"); }
    std::string GetConfigName() const override { return GetConfigBaseName(); }
    bool KeepsUsageRows() const override { return true; }
};

}  // namespace kav
