#pragma once

#include <memory>
#include <random>
#include <string>

#include "qtils/Format.h"
#include "support/SampleData.h"

namespace kav::test {

/// A database with the given columns and classes.
inline std::unique_ptr<Database> MakeTable(const Rows& rows, const Rows& columns,
                                           const Items& classes = {},
                                           ItemSetType type = ItemSetType::BM128) {
    auto db = MakeDatabase(rows, type);
    ItemSetList sets;
    for (const Items& column : columns) sets.push_back(db->CreateItemSet(column));
    db->SetColumnDefinition(std::move(sets));
    db->SetClassDefinition(classes);
    return db;
}

/// A FIMI file of four columns, with gaps between them: 1 2 3, 11 12 13, 21 22 23 and 31 32 33.
/// Any value tells the others of its row, and six rows in ten have the first ones.
inline std::string DependentColumns(size_t numRows, std::string_view lineEnd = "\n") {
    std::mt19937 random(7);
    std::string text;
    for (size_t row = 0; row < numRows; ++row) {
        const int kind = "1111112223"[random() % 10] - '0';
        text += Format("%d 1%d 2%d 3%d%s", kind, kind, kind, kind, lineEnd);
    }
    return text;
}

}  // namespace kav::test
