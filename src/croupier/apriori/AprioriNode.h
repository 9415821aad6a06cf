#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

class NodeRows;

/// The sets that one prefix forms with one more item: candidates at first, and after `PruneLevel`
/// the frequent ones. Child i, which the node owns, has the prefix plus item i as its prefix, and
/// the items behind item i as its candidates.
class AprioriNode {
public:
    struct Extension {
        Item item = 0;
        uint32_t support = 0;
    };
    using SetVisitor = std::function<void(std::span<const Item> items, uint32_t support)>;

    /// The candidates ascend; their supports start again from 0.
    explicit AprioriNode(std::span<const Extension> candidates);

    std::span<const Extension> GetExtensions() const { return mExtensions; }

    /// Counts a row that lists its candidates by their places, the first of which is `firstPlace`.
    void CountRow(std::span<const Item> places, size_t firstPlace) {
        for (const Item place : places) ++mExtensions[place - firstPlace].support;
    }

    /// Drops the infrequent candidates.
    void PruneLevel(uint32_t minSupport);

    /// Grows the tree below this node by the level that lies `distance` levels further down. False
    /// when that level has no candidates.
    bool AddLevel(const NodeRows& rows, uint32_t distance, uint32_t minSupport);

    /// Visits the sets in and below this node, each before its extensions.
    void MineItemSets(std::vector<Item>& prefix, const SetVisitor& visit) const;

private:
    void AddChildren(const NodeRows& rows, uint32_t minSupport);

    std::vector<Extension> mExtensions;
    std::vector<AprioriNode> mChildren;  ///< None, or one for each item but the last.
};

}  // namespace kav
