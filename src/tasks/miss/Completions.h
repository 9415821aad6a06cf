#pragma once

#include <functional>
#include <span>
#include <vector>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "tasks/miss/Columns.h"

namespace kav {

/// One value for each missing column of a row, in column order.
using Completion = std::vector<Item>;

/// Visits every completion, the first missing column varying slowest, for as long as `visit`
/// answers true. Their number is the product of the columns' sizes, so none is stored. A row that
/// misses nothing has none.
void DeterminePosEstimates(const Columns& columns, std::span<const size_t> missing,
                           const std::function<bool(const Completion&)>& visit);

/// The completion that the table encodes shortest, the first among equals.
Completion FindShortestCompletion(const ItemSet& row, const Columns& columns, CodeTable& table);

/// A completion drawn by the probability that its code length stands for. It takes one random
/// number, even for a row that misses nothing.
Completion DrawCompletion(const ItemSet& row, const Columns& columns, CodeTable& table);

/// A copy of the database with the values added to its rows, and its statistics up to date.
std::unique_ptr<Database> CompleteDatabase(const Database& db,
                                           std::span<const Completion> completions);

}  // namespace kav
