#pragma once

#include "blocks/dwisk/codetable/coverpartial/CPCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"

namespace kav {

/// The ordered table. An order word behind its base name says where a candidate is inserted, and
/// "-ov" lets the elements of a cover overlap (see `ReadCoverOptions`).
class CPOCodeTable : public CPCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial-orderly"; }

    explicit CPOCodeTable(std::string_view name = {});

    std::unique_ptr<CodeTable> Clone() const override { throw *CPOCodeTable::CloneRefusal(); }
    std::optional<Failure> CloneRefusal() const override;
    std::string GetShortName() const override { return ShortName("cpo"); }
    std::string GetConfigName() const override { return GetConfigBaseName(); }

    ItemSetList GetSingletonList() const override { return MakeSingletons(); }
    void CalcTotalSize(CoverStats& stats) override { FillSizes(stats); }
    /// The result has its statistics, and per code a column that holds the code's items.
    std::unique_ptr<Database> EncodeDB(bool withSingletons, const std::string& baseName) override;

protected:
    /// Reads the words behind `baseName` in `name`.
    CPOCodeTable(std::string_view name, std::string_view baseName);

    std::string ShortName(std::string_view prefix) const;

private:
    explicit CPOCodeTable(const CoverOptions& options);
};

}  // namespace kav
