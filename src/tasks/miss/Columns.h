#pragma once

#include <optional>
#include <span>
#include <vector>

#include "zaro/db/Database.h"

namespace kav {

/// The values that one column of a table can take, ascending.
using Column = std::vector<Item>;
using Columns = std::vector<Column>;

/// It is a failure when the database has no columns, or one without values.
void CheckColumns(const Database& db);

/// The columns, after that check.
Columns ColumnsOf(const Database& db);

/// The first of the values that the row holds.
std::optional<Item> ValueIn(const ItemSet& row, std::span<const Item> values);

/// The numbers of the columns in which the row has no value.
std::vector<size_t> DetermineMissingColumns(const ItemSet& row, const Columns& columns);

}  // namespace kav
