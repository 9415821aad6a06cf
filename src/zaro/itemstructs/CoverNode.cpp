/*
 * Maintains a tree in which covers that begin with the same sets share nodes. AddCoverNode and
 * SupCoverNode are opposite steps, and a caller follows a path by continuing from the node
 * returned. The caller's nodeCount is adjusted along with the children, so the same counter must
 * be passed throughout.
 */
#include "zaro/itemstructs/CoverNode.h"

#include "qtils/FileWriter.h"

namespace kav {

std::unique_ptr<CoverNode> CoverNode::Clone() const {
    auto copy = std::make_unique<CoverNode>(nullptr, itemSet ? itemSet->Clone() : nullptr);
    copy->usageCount = usageCount;
    for (const auto& child : children) {
        copy->children.push_back(child->Clone());
        copy->children.back()->parent = copy.get();
    }
    return copy;
}

CoverNode* CoverNode::GetChildNode(const ItemSet& set) const {
    // Addresses are compared, so two equal sets in separate objects get separate children.
    for (const auto& child : children) {
        if (child->GetItemSet() == &set) return child.get();
    }
    return nullptr;
}

CoverNode* CoverNode::AddCoverNode(ItemSet& set, uint64_t& nodeCount) {
    CoverNode* child = GetChildNode(set);
    if (!child) {
        child = children.emplace_back(std::make_unique<CoverNode>(this, ItemSetPtr(set))).get();
        ++nodeCount;
        ++set.extraCount;
    }
    ++child->usageCount;
    return child;
}

CoverNode* CoverNode::SupCoverNode(const ItemSet& set, uint64_t& nodeCount) {
    CoverNode* child = GetChildNode(set);
    // A usage count of 2 drops to 1 and the child stays; from 1 it drops to 0 and the child is
    // removed below.
    if (!child || --child->usageCount > 0) return child;
    // This must precede the erasure, which destroys the child. It subtracts only the nodes below
    // the child; the erasure returns 1 for the child itself.
    child->DelCoverBranch(nodeCount);
    nodeCount -= std::erase_if(children, [child](const auto& node) { return node.get() == child; });
    return nullptr;
}

void CoverNode::DelCoverBranch(uint64_t& nodeCount) {
    // Descendants are subtracted before their owners go: with two children, one of which has three
    // leaves, 3 and then 2 are taken off.
    for (const auto& child : children) child->DelCoverBranch(nodeCount);
    nodeCount -= children.size();
    children.clear();
}

void CoverNode::PrintTree(FileWriter& file, size_t indent) const {
    const std::string label = itemSet ? itemSet->ToString() : "";
    const uint32_t count = itemSet ? itemSet->extraCount : 0;
    file.Print("[%s x%d]%s", label, count, HasChildren() ? " " : "\n");

    constexpr size_t kWidthOfTheRest = 6;
    const size_t countWidth = count > 1 ? std::to_string(count - 1).size() : 0;
    indent += label.size() + countWidth + kWidthOfTheRest;
    for (const auto& child : children) {
        // The first child continues its parent's line. Before a later child, a leaf has already
        // ended the line, so the indent is needed.
        if (child != children.front()) file.Write(std::string(indent, ' '));
        child->PrintTree(file, indent);
    }
}

}  // namespace kav
