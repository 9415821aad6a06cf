#pragma once

#include "blocks/dwisk/codetable/CTISList.h"
#include "blocks/dwisk/codetable/RowCoverer.h"
#include "blocks/dwisk/codetable/RowMoves.h"

namespace kav {

/// Keeps for every code the rows whose cover uses it: an element's in the element, an item's here.
/// Moves are noted in row order and take effect together, so each list is edited once.
class UsageRows {
public:
    /// Starts as for a table without elements.
    explicit UsageRows(Database& db);

    const RowList& OfItem(Item item) const { return alphabetUsages[item]; }

    void Clear(const CTISList& elements);
    void Start(uint32_t row, const RowCodes& codes) { Note(row, codes, &RowMoves::started); }
    void Stop(uint32_t row, const RowCodes& codes) { Note(row, codes, &RowMoves::stopped); }
    void Apply(const CTISList& elements);

private:
    void Note(uint32_t row, const RowCodes& codes, RowList RowMoves::*list);

    std::vector<RowList> alphabetUsages;
    MovesByCode mElementMoves;
    MovesByCode mItemMoves;
};

}  // namespace kav
