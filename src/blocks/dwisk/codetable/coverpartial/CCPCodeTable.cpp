/*
 * Lets a changed row be covered from a stored checkpoint instead of from its start. Resume picks
 * the checkpoint and rebuilds stale ones on the way, and KeepChange marks after a commit which of
 * them still hold. Both rely on CheckpointBeforeChange and on elements standing longest first.
 */
#include "blocks/dwisk/codetable/coverpartial/CCPCodeTable.h"

#include <algorithm>

#include "qtils/LogFile.h"
#include "zaro/db/Database.h"

namespace kav {

void CCPCodeTable::SetDatabase(Database& database) {
    PartialCodeTable::SetDatabase(database);
    coverSets.clear();
    for (const ItemSetPtr& row : db->GetRows()) {
        // A row of 5 items gets 4 checkpoints. The max gives an empty row 0, where the unsigned
        // subtraction would wrap.
        const uint32_t numCheckpoints = std::max(row->GetLength(), 1u) - 1;
        coverSets.push_back(CoverSet::Create(dataType, row.get(), numCheckpoints));
    }
}

void CCPCodeTable::CoverEverything() {
    PartialCodeTable::CoverEverything();
    for (const auto& cover : coverSets) cover->SetIPointUpToDate(0);
}

uint32_t CCPCodeTable::CheckpointBeforeChange(uint32_t row) const {
    // A candidate is the last of its length; a deleted element may be the first.
    const uint32_t shortest = GetChange().element->GetLength() + (deletion ? 1 : 0);
    // In a row of 5 items, adding a set of 3 gives checkpoint 3, and deleting one gives 2, the
    // mask left by sets of 4 or more. A set longer than the row would make this wrap.
    return db->GetRow(row).GetLength() + 1 - shortest;
}

size_t CCPCodeTable::NumElementsOfAtLeast(uint32_t length) const {
    const auto isLongEnough = [=](const ItemSetPtr& set) { return set->GetLength() >= length; };
    const ItemSetList& sets = elements.GetSets();
    return std::ranges::partition_point(sets, isLongEnough) - sets.begin();
}

PartialCodeTable::Resumption CCPCodeTable::Resume(uint32_t row, size_t position) {
    CoverSet& cover = *coverSets[row];
    const uint32_t wanted = CheckpointBeforeChange(row);
    uint32_t checkpoint = cover.LoadMask(wanted);
    // A deletion goes on even here, since its checkpoint leaves out the elements of its own length
    // that stand before it.
    if (checkpoint == wanted && !deletion) return {cover, position};

    const uint32_t rowLength = db->GetRow(row).GetLength();
    size_t next = NumElementsOfAtLeast(rowLength + 1 - checkpoint);
    while (checkpoint < wanted) {
        // Each round covers one length. From checkpoint 1 to 3 in a row of 5, that is the elements
        // of 4 and then of 3 items, stopping at position so that no stored mask depends on the
        // pending change.
        const uint32_t length = rowLength - checkpoint;
        for (; next < position && elements[next].GetLength() == length; ++next) {
            cover.Cover(elements[next]);
        }
        cover.StoreMask(++checkpoint);
    }
    return {cover, next};
}

void CCPCodeTable::KeepChange() {
    PartialCodeTable::KeepChange();
    // After a deletion, the checkpoints up to the one before it still hold. After an addition, the
    // one at the set's own length must first take in the new element.
    for (const uint32_t row : changedRows) {
        if (deletion) {
            coverSets[row]->SetIPointUpToDate(CheckpointBeforeChange(row));
        } else {
            coverSets[row]->MakeIPointUpToDate(CheckpointBeforeChange(row), *addition.element);
        }
    }
}

void CCPCodeTable::UpdateCTLog() {
    if (!ctLog || !GetChange()) return PartialCodeTable::UpdateCTLog();
    const ItemSet& changed = *GetChange().element;
    std::string text =
        Format("%s %d:%s%s\n  ", deletion ? "-" : "+", changed.GetLength(),
               changed.ToCodeTableString(), deletion ? "" : Format("%lu", addition.candidateId));
    for (size_t position = 0; position < elements.Size(); ++position) {
        const ItemSet& element = elements[position];
        const int64_t difference = int64_t{element.usageCount} - element.prevUsageCount;
        if (difference != 0) text += Format("%d%+ld ", position, difference);
    }
    ctLog->Write(text + "\n");
}

}  // namespace kav
