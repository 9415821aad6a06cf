#pragma once

#include <memory>
#include <vector>

#include "zaro/itemstructs/ItemSet.h"

namespace kav {

class FileWriter;

/// A node of a cover tree, in which the codes that cover a row are a path from the root. It owns
/// its children and shares the set that labels it; sets are told apart by identity. The tree's
/// owner keeps `nodeCount`, the number of nodes below the root.
class CoverNode {
public:
    using Children = std::vector<std::unique_ptr<CoverNode>>;

    /// A root.
    CoverNode() = default;
    CoverNode(CoverNode* above, ItemSetPtr label) : parent(above), itemSet(std::move(label)) {}

    /// A copy of the subtree, with its own copies of the sets and without a parent.
    std::unique_ptr<CoverNode> Clone() const;

    /// One step of a path. A new node also counts in its set's `extraCount`.
    CoverNode* AddCoverNode(ItemSet& set, uint64_t& nodeCount);
    /// Takes a step back again. Null when there was no such child, or its last path has left it.
    CoverNode* SupCoverNode(const ItemSet& set, uint64_t& nodeCount);
    /// Removes everything below this node.
    void DelCoverBranch(uint64_t& nodeCount);

    /// The number of paths through this node.
    uint32_t GetUsageCount() const { return usageCount; }
    const ItemSet* GetItemSet() const { return itemSet.get(); }
    const CoverNode* GetParent() const { return parent; }
    bool HasChildren() const { return !children.empty(); }
    const Children& GetChildren() const { return children; }
    CoverNode* GetChildNode(const ItemSet& set) const;

    /// A path per line; a branch starts below the place where it leaves the line above.
    void PrintTree(FileWriter& file, size_t indent) const;

private:
    CoverNode* parent = nullptr;
    Children children;
    ItemSetPtr itemSet;
    uint32_t usageCount = 0;
};

}  // namespace kav
