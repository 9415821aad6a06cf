/*
 * Keeps the usage lists in step with the covers in two phases: rows are first noted per code as
 * started or stopped, and `Apply` then edits the lists. Until then readers see the old state.
 */
#include "blocks/dwisk/codetable/coverpartial/UsageRows.h"

#include "zaro/db/Database.h"

namespace kav {

UsageRows::UsageRows(Database& db) {
    db.EnableFastDBOccurences();
    // The lists are filled in alphabet order but looked up by item, so the items have to run from
    // 0 without gaps.
    for (const auto& entry : db.GetAlphabet()) {
        alphabetUsages.push_back(db.GetOccurrenceList(entry.first));
    }
}

void UsageRows::Clear(const CTISList& elements) {
    for (const ItemSetPtr& element : elements.GetSets()) element->SetAllUnused();
    for (RowList& rows : alphabetUsages) rows.clear();
}

void UsageRows::Note(uint32_t row, const RowCodes& codes, RowList RowMoves::*list) {
    for (const auto& use : codes.elements) (mElementMoves[use.position].*list).push_back(row);
    for (const Item item : codes.items) (mItemMoves[item].*list).push_back(row);
}

void UsageRows::Apply(const CTISList& elements) {
    for (const auto& [position, moves] : mElementMoves) moves.ApplyTo(elements[position]);
    for (const auto& [item, moves] : mItemMoves) moves.ApplyTo(alphabetUsages[item]);
    // Positions lose their meaning once the elements change, so no move may outlive this call.
    mElementMoves.clear();
    mItemMoves.clear();
}

}  // namespace kav
