/*
 * Re-codes rows from item numbers, or from a parent's places, to places in one node, and drops the
 * items that the node lacks. For each place it stores the tails of the rows behind it, which serve
 * both to count the next child and to build that child's own rows.
 */
#include "croupier/apriori/NodeRows.h"

#include "zaro/db/Database.h"

namespace kav {
namespace {

constexpr int32_t kDropped = -1;

}  // namespace

NodeRows::NodeRows(const AprioriNode& node)
    : mExtensions(node.GetExtensions()), mTails(mExtensions.size()) {
    // The supports tell exactly how often each item will come.
    size_t numOccurrences = 0;
    for (size_t place = 0; place < mExtensions.size(); ++place) {
        mTails[place].reserve(mExtensions[place].support);
        numOccurrences += mExtensions[place].support;
    }
    mPlaces.reserve(numOccurrences);
}

NodeRows::NodeRows(const Database& db, const AprioriNode& root) : NodeRows(root) {
    std::vector<int32_t> newPlaces(db.GetAlphabetBound(), kDropped);
    for (size_t place = 0; place < mExtensions.size(); ++place) {
        newPlaces[mExtensions[place].item] = static_cast<int32_t>(place);
    }
    std::vector<Item> items;
    for (const ItemSetPtr& row : db.GetRows()) {
        row->GetValuesIn(items);
        AddRow(items, newPlaces);
    }
}

NodeRows::NodeRows(const NodeRows& parent, size_t place, const AprioriNode& child)
    : NodeRows(child) {
    std::vector<int32_t> newPlaces(parent.mExtensions.size(), kDropped);
    // Both lists have the same order, so one pass matches them. For parent items 2, 5, 7, 9, place
    // 0 and child items 5, 9, `newPlaces` becomes -1, 0, -1, 1.
    for (size_t from = place + 1, to = 0; to < mExtensions.size(); ++from) {
        if (parent.mExtensions[from].item == mExtensions[to].item) {
            newPlaces[from] = static_cast<int32_t>(to++);
        }
    }
    for (const Tail tail : parent.GetTailsBehind(place)) AddRow(tail, newPlaces);
}

void NodeRows::AddRow(std::span<const Item> row, std::span<const int32_t> newPlaces) {
    const size_t start = mPlaces.size();
    for (const Item old : row) {
        if (newPlaces[old] != kDropped) mPlaces.push_back(static_cast<Item>(newPlaces[old]));
    }
    // A row with places 0, 2, 3 leaves the tail 2, 3 behind 0 and the tail 3 behind 2. Place 3
    // gets none, as nothing follows to extend a set.
    for (Tail rest = Tail(mPlaces).subspan(start); rest.size() > 1; rest = rest.subspan(1)) {
        mTails[rest.front()].push_back(rest.subspan(1));
    }
}

}  // namespace kav
