#pragma once

#include <unordered_map>

#include "zaro/itemstructs/ItemSet.h"
#include "zaro/itemstructs/RowList.h"

namespace kav {

/// The rows that start and stop using one code, ascending. A row that does both goes on using it.
struct RowMoves {
    RowList started;
    RowList stopped;

    void ApplyTo(ItemSet& set) const {
        set.SetUnused(stopped);
        set.SetUsed(started);
    }

    void ApplyTo(RowList& rows) const {
        EraseRows(rows, stopped);
        InsertRows(rows, started);
    }
};

/// By an element's position, or by item.
using MovesByCode = std::unordered_map<uint32_t, RowMoves>;

}  // namespace kav
