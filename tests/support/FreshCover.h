#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "blocks/dwisk/codetable/CTISList.h"
#include "blocks/dwisk/codetable/CodeTable.h"
#include "support/SampleData.h"

namespace kav::test {

/// A code table and the rule by which it covers and measures.
struct TableCase {
    std::string name;  ///< For the factory, unless `make` is given.
    CoverOrder order = CoverOrder::Length;
    bool overlap = false;
    bool greedy = false;
    bool itemCounts = false;  ///< Code lengths follow from the items covered.
    bool tree = false;        ///< Without bins, code lengths follow from the cover tree.
    bool bins = true;         ///< Whether it takes binned data.
    bool prePrunes = false;
    bool itemRows = false;  ///< Whether it answers `GetAlphabetUsage`.
    bool resumes = true;    ///< Whether it can cover a table that it has loaded.
    std::vector<ItemSetType> types{std::begin(kAllTypes), std::end(kAllTypes)};
    std::vector<ItemSetType> binnedTypes;  ///< Where they differ from `types`.
    std::function<std::unique_ptr<CodeTable>()> make;
    Rows rows;  ///< In place of a few random ones.
};

inline void PrintTo(const TableCase& table, std::ostream* out) { *out << table.name; }

/// What covering every row from scratch gives, worked out the slow and obvious way. A table that
/// started empty leaves the standard code table's size out of every size.
struct FreshCover {
    struct Use {
        uint32_t usage = 0;
        uint32_t numItems = 0;
        uint32_t numNodes = 0;
        RowList rows;
    };

    FreshCover(const TableCase& rule, const Database& db, const Rows& elementItems,
               CTInitType init = CTInitType::Standard);

    std::vector<Use> elements;
    std::vector<Use> items;
    CoverStats stats;
};

/// The items of a table's elements, in cover order.
Rows ElementsOf(const CodeTable& table);

/// Holds a table's usages and sizes against a fresh cover with its elements, in their order.
void ExpectFreshCover(const CodeTable& table, const TableCase& rule = {});

/// Drives a new table through seeded additions, deletions, commits and rollbacks, and holds it
/// against a fresh cover after each. Halfway it goes on with a table loaded from the first's file.
void ExpectFreshCovers(const TableCase& rule, ItemSetType type, bool binned, uint32_t seed,
                       CTInitType init = CTInitType::Standard);

}  // namespace kav::test
