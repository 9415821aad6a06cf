#pragma once

#include "blocks/dwisk/codetable/coverpartial/CCPCodeTable.h"

namespace kav {

/// The checkpoint table with usage rows, for databases without bins.
class CCPUCodeTable final : public CCPCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "ccoverpartial-usg"; }

    std::string GetShortName() const override { return "ccpu"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }
    bool KeepsUsageRows() const override { return true; }

    /// This table's log counts a new element's change from a usage of 1.
    void UpdateCTLog() override {
        if (addition) addition.element->prevUsageCount = 1;
        CCPCodeTable::UpdateCTLog();
    }

private:
    void CoverBinnedDB(CoverStats&) override { throw BinsRefusal(); }
};

}  // namespace kav
