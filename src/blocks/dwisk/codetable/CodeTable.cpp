/*
 * Keeps the parts of a code table that do not depend on how its elements are stored: binding a
 * database with its opening statistics, building the lists that pruning walks through, correcting
 * usages and summing row lengths. Elements are reached through virtual calls such as `GetCodes`,
 * `SetUsageCounts` and `GetDroppedElements`, while singleton usages sit in `alphabetCounts`,
 * indexed by item. `UseThisStuff` has to run first, since it sets `db` and fills that vector.
 */
#include "blocks/dwisk/codetable/CodeTable.h"

#include <algorithm>
#include <limits>

#include "qtils/LogFile.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

// The product is taken in 64 bits, where even three operands of 2^32 - 1 cannot overflow, so the
// range check sees the true value. Usage 3 with factor 2 and offset 1 gives 7.
uint32_t Corrected(uint32_t usage, uint32_t factor, uint32_t offset) {
    const uint64_t corrected = uint64_t{usage} * factor + offset;
    if (corrected > std::numeric_limits<uint32_t>::max()) {
        throw OperationFailure("ApplyLaplaceCorrection", "A usage count no longer fits in 32 bits.",
                               Format("usage %u, factor %u, offset %u", usage, factor, offset));
    }
    return static_cast<uint32_t>(corrected);
}

}  // namespace

void CodeTable::UseThisStuff(Database& database, ItemSetType type, CTInitType init, uint32_t,
                             uint32_t) {
    // The counts are appended one by one below but read by item number later, so a gap would shift
    // the count of every item behind it.
    if (database.GetAlphabetSize() != database.GetAlphabetBound()) {
        throw OperationFailure("UseThisStuff", "ja, maar, dat kan zo maar niet!",
                               "the alphabet of " + database.GetName() + " has gaps");
    }
    db = &database;
    dataType = type;
    alphabetCounts.clear();
    curStats = {.encDbSize = db->GetStdDbSize()};
    double standardTableSize = 0;
    for (const auto& [item, count] : db->GetAlphabet()) {
        alphabetCounts.push_back(count);
        curStats.usgCountSum += count;
        if (count > 0) ++curStats.alphItemsUsed;
        // An item is charged twice its standard length: lengths of 1, 2 and 2 bits make a table of
        // 10 bits.
        standardTableSize += 2 * GetStdLength(item);
    }
    // With a standard size of 10, an empty start sets 10 aside and begins `encCTSize` at 0; any
    // other start sets nothing aside and begins at 10.
    uncountedTableSize = init == CTInitType::Empty ? standardTableSize : 0;
    curStats.encCTSize = standardTableSize - uncountedTableSize;
    curStats.size = curStats.encDbSize + curStats.encCTSize;
    prevStats = curStats;
}

double CodeTable::GetStdLength(Item item) const { return db->GetStdLengths()[item]; }

ItemSetList CodeTable::GetPostPruneList() { return GetDroppedElements(); }

void CodeTable::UpdatePostPruneList(ItemSetList& list, size_t position) {
    // Entries up to `position` are done with, so an element that stands only there is listed again
    // if its usage fell once more. It is kept as an index because `push_back` may invalidate
    // iterators.
    const size_t firstOpen = std::min(position + 1, list.size());
    for (ItemSetPtr& element : GetDroppedElements()) {
        const bool isListed =
            std::find(list.begin() + firstOpen, list.end(), element) != list.end();
        if (!isListed) list.push_back(std::move(element));
    }
    SortPostPruneList(list, position);
}

void CodeTable::SortPostPruneList(ItemSetList& list, size_t position) const {
    // Past the last entry, `begin() + position + 1` would lie beyond the end. The stable sort
    // leaves elements of equal usage in their present order.
    if (position >= list.size()) return;
    std::stable_sort(list.begin() + position + 1, list.end(),
                     [this](const ItemSetPtr& a, const ItemSetPtr& b) {
                         return GetUsageCount(*a) < GetUsageCount(*b);
                     });
}

ItemSetList CodeTable::GetSanitizePruneList() {
    ItemSetList unused = GetItemSetList();
    std::erase_if(unused, [](const ItemSetPtr& element) { return element->usageCount > 0; });
    return unused;
}

void CodeTable::ApplyLaplaceCorrection(uint32_t factor, uint32_t offset) {
    std::vector<uint32_t> usages;
    for (const Code& code : GetCodes()) usages.push_back(Corrected(code.usage, factor, offset));
    SetUsageCounts(usages);
    for (uint32_t& count : alphabetCounts) count = Corrected(count, factor, offset);
    const uint64_t numCodes = usages.size() + alphabetCounts.size();
    // The sum follows without a recount: usages 3, 1 and 0 with factor 2 and offset 1 become 7, 3
    // and 1, and 4 * 2 + 3 * 1 is 11 as well. Codes of usage 0 gain the offset too, so they count
    // in `numCodes`.
    curStats.usgCountSum = curStats.usgCountSum * factor + numCodes * offset;
    ++laplace;
}

void CodeTable::UpdateCTLog() {
    if (ctLog) ctLog->Write(kLogLine);
}

Failure CodeTable::Refusal(std::string_view operation, std::string context) {
    return OperationFailure(operation, "This code table does not support that.",
                            std::move(context));
}

ItemSetList CodeTable::MakeSingletons() const {
    ItemSetList singletons;
    for (const auto& [item, count] : db->GetAlphabet()) {
        // The usage comes from this table's cover, the support from the database's own count of
        // the item.
        singletons.push_back(
            db->CreateItemSet({&item, 1}, {.usageCount = alphabetCounts[item], .support = count}));
    }
    return singletons;
}

double CodeTable::SumRowLengths(const Database& other) {
    double sum = 0;
    for (const ItemSetPtr& row : other.GetRows()) {
        // A row of 5.5 bits with a bin count of 3 adds 16.5. One infinite row makes the whole sum
        // infinite.
        sum += CalcTransactionCodeLength(*row) * row->usageCount;
    }
    return sum;
}

}  // namespace kav
