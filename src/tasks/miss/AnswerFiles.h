#pragma once

#include <span>
#include <string>
#include <vector>

#include "tasks/miss/Columns.h"
#include "tasks/miss/Distribution.h"

// What the outside tools answer. A file that is malformed or too short is a failure.

namespace kav {

/// Reads a line of probabilities for each entry of `numValues`, which says how many it must hold.
/// Any further ones on the line are dropped.
std::vector<Distribution> ReadProbabilityFile(const std::string& path,
                                              std::span<const size_t> numValues);

/// How the value of one column depends on those of others.
struct NetworkNode {
    struct Combination {
        std::vector<Item> parentValues;
        Distribution distribution;  ///< Over the column's values.
    };

    std::vector<size_t> parents;            ///< Column numbers.
    std::vector<Combination> combinations;  ///< Without parents there is one, without values.
};

/// A node per column.
using Network = std::vector<NetworkNode>;

/// Reads a line per column. The widths of the separators count, not their characters:
///
///     0 (0.25 0.75)
///     2 0 3  ((1 7) 0.9 0.1) ((1 8) 0.5 0.5) ((2 7) 0 1) ((2 8) 1 0)
///
/// The first has no parents. The second has the columns 0 and 3, and then for every combination of
/// their values the probabilities of its own.
Network ReadNetworkFile(const std::string& path, const Columns& columns);

}  // namespace kav
