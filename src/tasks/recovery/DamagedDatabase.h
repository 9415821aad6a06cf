#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zaro/db/Database.h"

namespace kav {

/// Per row a list of values: those that it lost, or those that are put forward in their place.
using RowValues = std::vector<std::vector<Item>>;

/// A copy of a database whose rows lose values, and the record of what they lost. The copy keeps
/// the item counts and standard lengths of the intact data. A binned row is damaged as one row.
class DamagedDatabase {
public:
    explicit DamagedDatabase(const Database& intact);

    Database& GetDatabase() { return *mDatabase; }
    const Database& GetDatabase() const { return *mDatabase; }
    const ItemSet& GetRow(uint32_t row) const { return mDatabase->GetRow(row); }
    uint32_t GetNumRows() const { return mDatabase->GetNumRows(); }

    /// In the order of removal.
    const RowValues& GetRemoved() const { return mRemoved; }

    /// The row must hold the value.
    void Remove(uint32_t row, Item value);
    /// An empty row is skipped, without a draw.
    void RemoveRandomValue(uint32_t row);
    void RemoveRandomValueOfEachRow();

private:
    std::unique_ptr<Database> mDatabase;
    RowValues mRemoved;
};

}  // namespace kav
