/*
 * Turns a list of item counts into one code length per item and adds those lengths up to price
 * sets of items. The item number is the index into both vectors. Every change of the counts is
 * followed by `UpdateCodeLengths`, since lookups read only the stored lengths.
 */
#include "blocks/dwisk/codetable/StandardCodeTable.h"

#include <numeric>

#include "qtils/Failure.h"
#include "qtils/Format.h"
#include "zaro/CodeLength.h"
#include "zaro/db/Database.h"

namespace kav {

StandardCodeTable::StandardCodeTable(std::vector<uint32_t> itemCounts)
    : counts(std::move(itemCounts)) {
    UpdateCodeLengths();
}

StandardCodeTable::StandardCodeTable(const Database& db) {
    // The counts are stored without their item numbers, so a gap would put later items at the
    // wrong index.
    if (db.GetAlphabetSize() != db.GetAlphabetBound()) {
        throw Failure("StandardCodeTable -- Number of alphabet elements incorrect?!",
                      "the alphabet of " + db.GetName() + " has gaps");
    }
    for (const auto& [item, count] : db.GetAlphabet()) counts.push_back(count);
    UpdateCodeLengths();
}

double StandardCodeTable::GetCodeLength(Item item) const {
    if (item >= codeLengths.size()) {
        throw OperationFailure(
            "StandardCodeTable::GetCodeLength",
            Format("item %u is beyond the alphabet of %zu items", item, codeLengths.size()));
    }
    return codeLengths[item];
}

double StandardCodeTable::GetCodeLength(std::span<const Item> items) const {
    double length = 0;
    for (const Item item : items) length += GetCodeLength(item);
    return length;
}

// All lengths are redone because each depends on the total: counts 3 and 1 have total 4, and after
// `AddLaplace` they are 4 and 2 with total 6.
void StandardCodeTable::UpdateCodeLengths() {
    const uint64_t countSum = std::accumulate(counts.begin(), counts.end(), uint64_t{0});
    codeLengths.clear();
    for (const uint32_t count : counts) {
        codeLengths.push_back(count > 0 ? CalcCodeLength(count, countSum) : 0);
    }
}

void StandardCodeTable::AddLaplace() {
    ++laplaceCount;
    for (uint32_t& count : counts) ++count;
    UpdateCodeLengths();
}

void StandardCodeTable::RemoveLaplace() {
    // Without this guard a count of 0 would wrap around.
    if (laplaceCount == 0) return;
    --laplaceCount;
    for (uint32_t& count : counts) --count;
    UpdateCodeLengths();
}

}  // namespace kav
