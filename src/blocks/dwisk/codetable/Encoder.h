#pragma once

#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/dwisk/codetable/RowCoverer.h"

namespace kav {

/// Rewrites rows as code numbers: a table's elements in cover order, and then its items. It
/// borrows the table, which must not change meanwhile.
class Encoder {
public:
    /// Covers in the table's order, even if the table itself is greedy.
    explicit Encoder(CodeTable& table, bool overlap = false);

    size_t GetNumCodes() const;
    std::vector<Item> EncodeRow(const ItemSet& row, bool withSingletons = true);

    /// The table's database in code numbers, without statistics. With a base name the covers are
    /// also written to that name's ".encoded" file. `method` is named on the console.
    std::unique_ptr<Database> EncodeDB(bool withSingletons, const std::string& baseName,
                                       ItemSetType type, const std::string& method = {});

private:
    void WriteEncoded(const ItemSetList& rows, const std::string& path) const;

    const CodeTable& mTable;
    ItemSetList mElements;
    RowCoverer mCoverer;
};

}  // namespace kav
