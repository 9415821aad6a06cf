#pragma once

#include <span>
#include <string_view>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Config.h"
#include "tasks/recovery/DamagedDatabase.h"

namespace kav {

enum class EstimationTechnique {
    MostFrequentItem = 0,   ///< Per column the value with the largest count.
    EncodedLength = 1,      ///< The completion with the shortest code length.
    DwiskCompletion = 2,    ///< A completion drawn with weight 2^-length.
    DwiskMinimisation = 3,  ///< The same, with new tables for as long as the data get smaller.
    Random = 4,             ///< Per column any value.
};

EstimationTechnique StringToEMVt(std::string_view word);

/// Refuses a technique that needs a code table where there is none.
void CheckHasTable(EstimationTechnique technique, const CodeTable* table);

/// Per row a value for each of its missing columns, in column order. The table may be null for the
/// two techniques that go by the columns alone; `config` says how further tables are made.
RowValues ColumnBasedEstimation(const Database& db, CodeTable* table, EstimationTechnique technique,
                                const Config& config);

/// The first among equals, of at least one set.
const ItemSet& ChooseMostUsedItemSet(std::span<const ItemSetPtr> sets);

/// Credits every set's usage to the first of the values that it holds, and returns the value with
/// the most credit, the first among equals. There is at least one value.
Item DetermineMostUsedItem(std::span<const Item> values, std::span<const ItemSetPtr> sets);

}  // namespace kav
