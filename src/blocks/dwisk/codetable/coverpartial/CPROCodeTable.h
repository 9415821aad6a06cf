#pragma once

#include "blocks/dwisk/codetable/coverpartial/CPCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"

namespace kav {

/// The re-ordering table: every step of a cover takes the element that covers most, and the order
/// only breaks ties. Behind the base name stand, in any order, an order word, "-ov" for overlap and
/// "-ic" for code lengths by the number of items that a code covers (see `ReadCoverOptions`).
class CPROCodeTable final : public CPCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial-reorderly"; }

    explicit CPROCodeTable(std::string_view name = {});

    std::unique_ptr<CodeTable> Clone() const override { throw *CloneRefusal(); }
    std::optional<Failure> CloneRefusal() const override;
    std::string GetShortName() const override;
    /// With the order and the options, so that the factory makes the same table of it.
    std::string GetConfigName() const override;

    std::unique_ptr<Database> EncodeDB(bool withSingletons, const std::string& baseName) override;

private:
    explicit CPROCodeTable(const CoverOptions& options);

    void FillSizes(CoverStats& stats) override;

    bool itemCountCodes;
};

}  // namespace kav
