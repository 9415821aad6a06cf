/*
 * Reads a database's column definition as lists of values and finds which columns a row leaves
 * open. A column counts as missing when the row holds none of its values.
 */
#include "tasks/miss/Columns.h"

#include "qtils/Format.h"

namespace kav {

void CheckColumns(const Database& db) {
    if (!db.HasColumnDefinition()) {
        throw Failure("Current Missing Value Estimation approach requires a column definition.",
                      db.GetFullPath());
    }
    const ItemSetList& columns = db.GetColumnDefinition();
    for (size_t column = 0; column < columns.size(); ++column) {
        // A column without values would count as missing in every row, with nothing to fill it.
        if (columns[column]->GetLength() == 0) {
            throw Failure(Format("Column %d has no values.", column), db.GetFullPath());
        }
    }
}

Columns ColumnsOf(const Database& db) {
    CheckColumns(db);
    Columns columns;
    for (const ItemSetPtr& column : db.GetColumnDefinition())
        columns.push_back(column->GetValues());
    return columns;
}

std::optional<Item> ValueIn(const ItemSet& row, std::span<const Item> values) {
    // The order of `values` decides, not that of the row.
    for (const Item value : values) {
        if (row.IsItemInSet(value)) return value;
    }
    return std::nullopt;
}

std::vector<size_t> DetermineMissingColumns(const ItemSet& row, const Columns& columns) {
    std::vector<size_t> missing;
    for (size_t column = 0; column < columns.size(); ++column) {
        // With columns {1, 2} and {7, 8}, the row {2} gives the list {1}.
        if (!ValueIn(row, columns[column])) missing.push_back(column);
    }
    return missing;
}

}  // namespace kav
