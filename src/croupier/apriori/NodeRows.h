#pragma once

#include <span>
#include <vector>

#include "croupier/apriori/AprioriNode.h"

namespace kav {

class Database;

/// A copy of the rows that hold the prefix of a pruned node, which it borrows. They keep only the
/// node's items, and list those by their places in the node, so that counting needs no search.
class NodeRows {
public:
    /// What is left of a row behind one of its items.
    using Tail = std::span<const Item>;

    NodeRows(const Database& db, const AprioriNode& root);
    /// For child number `place` of the node that `parent` belongs to.
    NodeRows(const NodeRows& parent, size_t place, const AprioriNode& child);
    NodeRows(const NodeRows&) = delete;
    NodeRows& operator=(const NodeRows&) = delete;

    /// One for each row that goes on behind the item at this place.
    std::span<const Tail> GetTailsBehind(size_t place) const { return mTails[place]; }

private:
    explicit NodeRows(const AprioriNode& node);
    void AddRow(std::span<const Item> row, std::span<const int32_t> newPlaces);

    std::span<const AprioriNode::Extension> mExtensions;
    std::vector<Item> mPlaces;  ///< Row after row. It never moves, for the tails point into it.
    std::vector<std::vector<Tail>> mTails;
};

}  // namespace kav
