#pragma once

#include <string>

#include "qtils/Format.h"
#include "zaro/db/Database.h"

namespace kav::test {

/// The rows on one line, with what the database has of ids, bin counts and labels:
/// "[17] 1 2 (3) [9]|[18] 4 (1) [8]".
inline std::string RowsOf(const Database& db) {
    std::string text;
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        if (row > 0) text += "|";
        if (db.HasTransactionIds()) text += Format("[%d] ", db.GetRow(row).candidateId);
        text += db.GetRow(row).ToString(db.HasBinSizes());
        if (db.GetType() == DatabaseType::Classed) text += Format(" [%d]", db.GetClassLabel(row));
    }
    return text;
}

/// The columns on one line: "1 2|3 4".
inline std::string ColumnsOf(const Database& db) {
    std::string text;
    for (const ItemSetPtr& column : db.GetColumnDefinition()) {
        text += (text.empty() ? "" : "|") + column->ToString();
    }
    return text;
}

}  // namespace kav::test
