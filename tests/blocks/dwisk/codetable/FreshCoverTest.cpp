#include <algorithm>

#include <gtest/gtest.h>

#include "blocks/dwisk/codetable/coverpartial/CPACodeTable.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using enum CoverOrder;

const TableCase kTables[] = {
    {.name = "coverfull", .prePrunes = true},
    {.name = "coverpartial", .resumes = false},
    {.name = "cccoverpartial-usg", .resumes = false},
    {.name = "coverpartial-basic"},
    {.name = "ccoverpartial"},
    {.name = "ccoverpartial-usg", .bins = false, .itemRows = true},
    {.name = "coverpartial-orderly", .order = Stack},
    {.name = "coverpartial-orderly-random", .order = Random},
    {.name = "coverpartial-orderly-stack-inv", .order = StackInverse},
    {.name = "coverpartial-orderly-length-inv-ov", .order = LengthInverse, .overlap = true},
    {.name = "coverpartial-orderly-area", .order = Area},
    {.name = "coverpartial-alt-orderly-area-inv", .order = AreaInverse, .itemRows = true},
    {.name = "coverpartial-usg-orderly-length", .bins = false, .itemRows = true},
    {.name = "coverpartial-usg-orderly-ov",
     .order = Stack,
     .overlap = true,
     .bins = false,
     .itemRows = true},
    {.name = "coverpartial-reorderly-area",
     .order = Area,
     .greedy = true,
     .types = {ItemSetType::BM128}},
    {.name = "coverpartial-reorderly-ov-ic-length-inv",
     .order = LengthInverse,
     .overlap = true,
     .greedy = true,
     .itemCounts = true},
    {.name = "coverpartial-alt",
     .tree = true,
     .types = {ItemSetType::BAI32, ItemSetType::BM128},
     .binnedTypes = {std::begin(kAllTypes), std::end(kAllTypes)},
     .make = [] { return std::make_unique<CPACodeTable>(); }},
};

class EveryTable : public testing::TestWithParam<TableCase> {};

TEST_P(EveryTable, EqualsAFreshCoverAfterEveryChange) {
    const TableCase& table = GetParam();
    const auto& binnedTypes = table.binnedTypes.empty() ? table.types : table.binnedTypes;
    uint32_t seed = 0;
    for (const ItemSetType type : kAllTypes) {
        if (std::ranges::count(table.types, type) > 0)
            ExpectFreshCovers(table, type, false, ++seed);
        if (table.bins && std::ranges::count(binnedTypes, type) > 0) {
            ExpectFreshCovers(table, type, true, ++seed);
        }
    }
}

/// "text [context]" of the failure, or "no failure".
std::string Describe(const std::optional<Failure>& failure) {
    return FailureOf([&] {
        if (failure) throw *failure;
    });
}

TEST_P(EveryTable, TellsBeforeItHasADatabaseWhatItCannotDo) {
    const TableCase& rule = GetParam();
    const TempDir dir;  // For what a table writes when it goes.
    const ScopedValue<std::string> expDir(Zaro::sExpDir, dir.Path());
    const ItemSetType type = rule.types.front();
    const auto db = MakeDatabase(RandomRows(1, 20, 6), type);
    const auto table = rule.make ? rule.make() : CodeTable::Create(rule.name, type);
    const std::optional<Failure> cloning = table->CloneRefusal();
    const std::optional<Failure> prePruning = table->PrePruningRefusal();
    EXPECT_EQ(prePruning.has_value(), !rule.prePrunes);

    table->UseThisStuff(*db, type, CTInitType::Standard);
    EXPECT_EQ(FailureOf([&] { table->Clone(); }), Describe(cloning));
    EXPECT_EQ(FailureOf([&] {
                  table->GetPrePruneList();
                  table->CommitAllDels(false);
              }),
              Describe(prePruning));
}

INSTANTIATE_TEST_SUITE_P(, EveryTable, testing::ValuesIn(kTables), [](const auto& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
});

}  // namespace
}  // namespace kav::test
