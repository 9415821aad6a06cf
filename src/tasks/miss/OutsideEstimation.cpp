/*
 * Turns the answer of an outside tool into estimates, kept per row of the damaged database. With a
 * probability file, each row that lost a value takes the next line, and one value of its first
 * missing column is picked from that line. With a network file, a row is filled in column by
 * column, where a value just estimated can serve as a parent for the next. Rows and lines are
 * matched by position alone, so the damage must be the same as when the data was exported.
 */
#include "tasks/miss/OutsideEstimation.h"

#include <algorithm>
#include <map>

#include "tasks/miss/AnswerFiles.h"

namespace kav {
namespace {

// Rows come out in ascending order, and the lines of a probability file are matched to that order.
RowList FindDamagedRows(const DamagedDatabase& damaged) {
    RowList rows;
    for (uint32_t row = 0; row < damaged.GetNumRows(); ++row) {
        if (!damaged.GetRemoved()[row].empty()) rows.push_back(row);
    }
    return rows;
}

/// Where columns share values a damaged row may miss none, and then has no values to choose from.
std::span<const Item> FirstMissingColumn(const ItemSet& row, const Columns& columns) {
    const std::vector<size_t> missing = DetermineMissingColumns(row, columns);
    if (missing.empty()) return {};
    return columns[missing.front()];
}

std::optional<size_t> ChooseByNode(const NetworkNode& node, const ItemSet& row,
                                   ValueChoice choice) {
    const auto held = [&](Item value) { return row.IsItemInSet(value); };
    for (const auto& [parentValues, distribution] : node.combinations) {
        // A combination without parent values passes this test for any row, which is how a column
        // without parents gets its distribution.
        if (!std::ranges::all_of(parentValues, held)) continue;
        if (choice == ValueChoice::Draw) return DrawFrom(distribution);
        // Where no value is the most probable one, the first value of the column is taken.
        return MostProbable(distribution).value_or(0);
    }
    return std::nullopt;
}

/// Fills the row in. A pass that finds no value is spent; the next one tries that column again.
std::vector<Item> CompleteByNetwork(ItemSet& row, const Columns& columns, const Network& network,
                                    ValueChoice choice) {
    std::vector<size_t> open = DetermineMissingColumns(row, columns);
    const auto hasValue = [&](size_t column) { return ValueIn(row, columns[column]).has_value(); };
    const auto isReady = [&](size_t column) {
        return std::ranges::all_of(network[column].parents, hasValue);
    };
    std::map<size_t, Item> valueByColumn;
    // The bound is what ends the loop when a column finds no value: it stays in `open`, and
    // `find_if` would meet it again without end.
    for (size_t passesLeft = open.size(); passesLeft > 0; --passesLeft) {
        const auto column = std::ranges::find_if(open, isReady);
        // The parents of the columns still open cannot be filled, so these columns get no
        // estimate.
        if (column == open.end()) break;
        const std::optional<size_t> winner = ChooseByNode(network[*column], row, choice);
        if (!winner) continue;
        valueByColumn[*column] = columns[*column][*winner];
        // The row itself must gain the value, for `isReady` and `ChooseByNode` look for parent
        // values there.
        row.AddItemToSet(valueByColumn[*column]);
        open.erase(column);
    }
    // The map gives the estimates in column order, not in the order in which they were found.
    std::vector<Item> estimates;
    for (const auto& [column, value] : valueByColumn) estimates.push_back(value);
    return estimates;
}

}  // namespace

RowValues EstimateFromProbabilityFile(const std::string& path, const DamagedDatabase& damaged,
                                      ValueChoice choice) {
    const Columns columns = ColumnsOf(damaged.GetDatabase());
    const RowList rows = FindDamagedRows(damaged);
    std::vector<std::span<const Item>> values;
    std::vector<size_t> numValues;
    for (const uint32_t row : rows) {
        // A damaged row that misses no column still gets an entry, with 0 values, so that rows and
        // lines stay in step.
        values.push_back(FirstMissingColumn(damaged.GetRow(row), columns));
        numValues.push_back(values.back().size());
    }
    const std::vector<Distribution> lines = ReadProbabilityFile(path, numValues);

    RowValues estimates(damaged.GetNumRows());
    for (size_t line = 0; line < lines.size(); ++line) {
        const std::optional<size_t> winner =
            choice == ValueChoice::Draw ? DrawFrom(lines[line]) : MostProbable(lines[line]);
        // The winner is an index into the column's values, so a line must list its probabilities
        // in that order.
        if (winner) estimates[rows[line]].push_back(values[line][*winner]);
    }
    return estimates;
}

RowValues EstimateFromNetworkFile(const std::string& path, const DamagedDatabase& damaged,
                                  ValueChoice choice) {
    const Columns columns = ColumnsOf(damaged.GetDatabase());
    const Network network = ReadNetworkFile(path, columns);
    RowValues estimates(damaged.GetNumRows());
    for (const uint32_t row : FindDamagedRows(damaged)) {
        // The filling is done on a clone, so the damaged row keeps its gaps.
        estimates[row] =
            CompleteByNetwork(*damaged.GetRow(row).CloneLight(), columns, network, choice);
    }
    return estimates;
}

}  // namespace kav
