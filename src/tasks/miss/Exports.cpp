/*
 * Writes a damaged database as text for outside tools, with a marker in place of each missing
 * value. The matrix and row files share one writer and differ in line format and marker, while the
 * column file lists the values of each column.
 */
#include "tasks/miss/Exports.h"

#include "qtils/FileWriter.h"
#include "tasks/miss/Columns.h"

namespace kav {
namespace {

constexpr char kExportFailure[] = "Could not export the damaged database.";

std::string FormatCells(const ItemSet& row, const Columns& columns, std::string_view missing) {
    std::string cells;
    for (const Column& column : columns) {
        if (!cells.empty()) cells += ' ';
        // The columns set the order of the cells, not the row: with columns {1, 2} and {5, 6}, a
        // row that holds only 6 becomes "NaN 6".
        const std::optional<Item> value = ValueIn(row, column);
        cells += value ? std::to_string(*value) : missing;
    }
    return cells;
}

void WriteTable(const std::string& path, const Database& db, std::string_view lineFormat,
                std::string_view missing) {
    const Columns columns = ColumnsOf(db);
    WriteFile(path, kExportFailure, [&](FileWriter& file) {
        for (const ItemSetPtr& row : db.GetRows()) {
            file.Print(lineFormat, FormatCells(*row, columns, missing));
        }
    });
}

}  // namespace

void WriteMatrixFile(const std::string& path, const Database& db) {
    WriteTable(path, db, "%s\n", "NaN");
}

void WriteColumnFile(const std::string& path, const Database& db) {
    const Columns columns = ColumnsOf(db);
    WriteFile(path, kExportFailure, [&](FileWriter& file) {
        for (size_t column = 0; column < columns.size(); ++column) {
            file.Print("(var 'COL%d '(%s))\n\n", column, Join(columns[column]));
        }
    });
}

void WriteRowFile(const std::string& path, const Database& db) {
    WriteTable(path, db, "(%s)\n", "?");
}

}  // namespace kav
