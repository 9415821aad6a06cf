#pragma once

#include "blocks/dwisk/codetable/coverpartial/CPCodeTable.h"

namespace kav {

/// The ordered table. The word behind "orderly-" in its name says where a candidate is inserted,
/// and a name that ends in "-ov" lets the elements of a cover overlap.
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
    CPOCodeTable(std::string_view name, size_t orderWordIndex);

    std::string ShortName(std::string_view prefix) const;
};

}  // namespace kav
