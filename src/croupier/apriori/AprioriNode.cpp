#include "croupier/apriori/AprioriNode.h"

#include "croupier/apriori/NodeRows.h"

namespace kav {

AprioriNode::AprioriNode(std::span<const Extension> candidates)
    : mExtensions(candidates.begin(), candidates.end()) {
    for (Extension& candidate : mExtensions) candidate.support = 0;
}

void AprioriNode::PruneLevel(uint32_t minSupport) {
    std::erase_if(mExtensions, [&](const Extension& set) { return set.support < minSupport; });
    mExtensions.shrink_to_fit();
}

bool AprioriNode::AddLevel(const NodeRows& rows, uint32_t distance, uint32_t minSupport) {
    if (distance == 1) {
        AddChildren(rows, minSupport);
        return !mChildren.empty();
    }
    bool added = false;
    for (size_t place = 0; place < mChildren.size(); ++place) {
        AprioriNode& child = mChildren[place];
        // Every level further down takes one more of the child's items.
        if (child.mExtensions.size() < distance) continue;
        added |= child.AddLevel(NodeRows(rows, place, child), distance - 1, minSupport);
    }
    return added;
}

void AprioriNode::AddChildren(const NodeRows& rows, uint32_t minSupport) {
    if (mExtensions.size() < 2) return;
    mChildren.reserve(mExtensions.size() - 1);
    // A level can have hundreds of times more candidates than frequent sets, so each child is
    // pruned before the next one is made.
    for (size_t next = 1; next < mExtensions.size(); ++next) {
        AprioriNode& child = mChildren.emplace_back(GetExtensions().subspan(next));
        for (const NodeRows::Tail tail : rows.GetTailsBehind(next - 1)) child.CountRow(tail, next);
        child.PruneLevel(minSupport);
    }
}

void AprioriNode::MineItemSets(std::vector<Item>& prefix, const SetVisitor& visit) const {
    for (size_t place = 0; place < mExtensions.size(); ++place) {
        prefix.push_back(mExtensions[place].item);
        visit(prefix, mExtensions[place].support);
        if (place < mChildren.size()) mChildren[place].MineItemSets(prefix, visit);
        prefix.pop_back();
    }
}

}  // namespace kav
