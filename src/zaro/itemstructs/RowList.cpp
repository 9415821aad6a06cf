/*
 * Edits ascending row lists in place and intersects them; binary searches find the places that
 * change, and the rows between two places move as one block.
 */
#include "zaro/itemstructs/RowList.h"

#include <algorithm>
#include <iterator>

namespace kav {

void InsertRows(RowList& rows, std::span<const uint32_t> added) {
    rows.resize(rows.size() + added.size());
    auto unmoved = rows.end() - std::ssize(added);
    auto placed = rows.end();
    // Going from the back overwrites no unmoved row: to add 3 and 5 to 1, 4, 9, first 9 moves to
    // the end and 5 goes before it, then 4 moves and 3 goes in.
    for (auto row = added.rbegin(); row != added.rend(); ++row) {
        const auto place = std::lower_bound(rows.begin(), unmoved, *row);
        placed = std::move_backward(place, unmoved, placed);
        *--placed = *row;
        unmoved = place;
    }
}

void EraseRows(RowList& rows, std::span<const uint32_t> removed) {
    auto kept = rows.begin();
    auto unmoved = rows.begin();
    for (const uint32_t row : removed) {
        const auto place = std::lower_bound(unmoved, rows.end(), row);
        if (place == rows.end() || *place != row) continue;
        // Rows before the first hit stay where they are; the tail moves in the final `erase`.
        kept = kept == unmoved ? place : std::move(unmoved, place, kept);
        unmoved = place + 1;
    }
    rows.erase(kept, unmoved);
}

RowList CommonRows(std::span<const uint32_t> a, std::span<const uint32_t> b) {
    RowList common;
    common.reserve(std::min(a.size(), b.size()));
    std::ranges::set_intersection(a, b, std::back_inserter(common));
    return common;
}

}  // namespace kav
