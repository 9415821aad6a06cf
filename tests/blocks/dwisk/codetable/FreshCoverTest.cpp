/*
 * Puts every code table variant listed here through the same parameterised tests. A row of the
 * list states what its variant can do, and Forms derives from it the data representations to try.
 * For each of these, the table is held against fresh covers, and a whole compression from an empty
 * start against one from the standard code table. The last test compares the refusals a table
 * announces before it has a database with the failures it then throws.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "blocks/dwisk/CoverPartial.h"
#include "blocks/dwisk/DwiskAlgo.h"
#include "blocks/dwisk/codetable/coverpartial/CPACodeTable.h"
#include "qtils/ScopedValue.h"
#include "qtils/TimeUtils.h"
#include "support/Failures.h"
#include "support/FreshCover.h"
#include "support/SampleCandidates.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using enum CoverOrder;

// Fields left out keep the defaults of TableCase. The last row brings its own maker because
// CodeTable::Create does not know coverpartial-alt, and it takes more types with bins than
// without.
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

class EveryTable : public testing::TestWithParam<TableCase> {
protected:
    /// Each representation that the table takes, without bins and with them.
    static std::vector<std::pair<ItemSetType, bool>> Forms(const TableCase& table) {
        // An empty list of binned types means that the plain types hold for binned data too; it
        // does not mean that there are none.
        const auto& binnedTypes = table.binnedTypes.empty() ? table.types : table.binnedTypes;
        std::vector<std::pair<ItemSetType, bool>> forms;
        for (const ItemSetType type : kAllTypes) {
            if (std::ranges::count(table.types, type) > 0) forms.emplace_back(type, false);
            if (table.bins && std::ranges::count(binnedTypes, type) > 0) {
                forms.emplace_back(type, true);
            }
        }
        return forms;
    }
};

TEST_P(EveryTable, EqualsAFreshCoverAfterEveryChange) {
    for (const CTInitType init : {CTInitType::Standard, CTInitType::Empty}) {
        // The seed starts again for each start, so that a representation gets the same seed from
        // both.
        uint32_t seed = 0;
        for (const auto& [type, binned] : Forms(GetParam())) {
            ExpectFreshCovers(GetParam(), type, binned, ++seed, init);
        }
    }
}

/// What the classic loop over the table leaves: the table's file and its final sizes.
std::pair<std::string, CoverStats> Compress(const TableCase& table, Database& db,
                                            const Rows& candidates, PruneStrategy strategy,
                                            CTInitType init) {
    // Declared before the compressor, which is given a reference to it, so that the collection
    // outlives it.
    const auto collection = MakeCollection(candidates, db);
    const auto compressor = table.make ? std::make_unique<CoverPartial>(table.make())
                                       : DwiskAlgo::CreateAlgo(table.name, db.GetDataType());
    compressor->SetWriteFiles(false);
    compressor->SetPruneStrategy(strategy);
    compressor->UseThisStuff(db, *collection, db.GetDataType(), init, true);
    const auto compressed = compressor->DoeJeDing(0, 0);
    return {compressed->ToFileText(), compressed->GetCurStats()};
}

// An empty start leaves the standard code table out of every size alike, and so changes no
// decision.
TEST_P(EveryTable, DecidesFromAnEmptyStartAsFromTheStandardCodeTable) {
    const TableCase& table = GetParam();
    const TempDir dir;
    // Destroyed before the directory, so the global path no longer points there when the directory
    // goes.
    const ScopedValue inDir(Zaro::sExpDir, dir.Path());
    const ScopedValue quiet(Zaro::sOutputLevel, uint8_t{0});
    // A random cover order seeds from the clock when its table is made: both runs get one second.
    const ScopedValue oneSecond(TimeUtils::sFixedNow, std::time_t{1700000000});
    std::vector<PruneStrategy> strategies = {PruneStrategy::PostAccept};
    // A table that refuses pre-pruning would fail under this strategy, so it is left out for such
    // tables.
    if (table.prePrunes) strategies.push_back(PruneStrategy::PreAccept);
    uint32_t seed = 0;
    for (const auto& [type, binned] : Forms(table)) {
        // Both starts and all strategies share these rows and candidates, so a difference between
        // two results can't come from the data.
        const Rows rows = RandomRows(++seed, 40, 10, 0.5);
        const auto db = MakeDatabase(rows, type, binned);
        const Rows candidates = MakeCandidates(rows, *db);
        for (const PruneStrategy strategy : strategies) {
            SCOPED_TRACE(testing::Message()
                         << ItemSet::TypeToString(type) << (binned ? " binned" : "")
                         << ", strategy " << DwiskAlgo::PruneStrategyToString(strategy));
            const auto [standardTable, standard] =
                Compress(table, *db, candidates, strategy, CTInitType::Standard);
            const auto [emptyTable, empty] =
                Compress(table, *db, candidates, strategy, CTInitType::Empty);
            // Without this, two runs that accepted nothing would agree and prove nothing.
            ASSERT_GT(standard.numSetsUsed, 0u);
            // Equal text means the same elements in the same order with the same usages. The sizes
            // below are sums of floating point numbers that were reached from different starting
            // values, so they are compared with a tolerance.
            EXPECT_EQ(emptyTable, standardTable);
            EXPECT_EQ(empty.usgCountSum, standard.usgCountSum);
            EXPECT_EQ(empty.numSetsUsed, standard.numSetsUsed);
            EXPECT_EQ(empty.alphItemsUsed, standard.alphItemsUsed);
            EXPECT_NEAR(empty.encDbSize, standard.encDbSize, 1e-6);
            // The whole standard code table is missing from the empty start, so the table size and
            // the total differ by the same amount, while the encoded database above does not
            // differ.
            EXPECT_NEAR(standard.encCTSize - empty.encCTSize, db->GetStdCtSize(), 1e-6);
            EXPECT_NEAR(standard.size - empty.size, db->GetStdCtSize(), 1e-6);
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
    // Both refusals are asked for before UseThisStuff, since a caller needs to know them before it
    // has data to hand over.
    const std::optional<Failure> cloning = table->CloneRefusal();
    const std::optional<Failure> prePruning = table->PrePruningRefusal();
    EXPECT_EQ(prePruning.has_value(), !rule.prePrunes);

    // From here on the table does the things for real, and has to fail with exactly the announced
    // text, or not at all.
    table->UseThisStuff(*db, type, CTInitType::Standard);
    EXPECT_EQ(FailureOf([&] { table->Clone(); }), Describe(cloning));
    // The two calls are tried together because variants differ in which of them fails:
    // ccoverpartial refuses the list and coverpartial-basic refuses the commit.
    EXPECT_EQ(FailureOf([&] {
                  table->GetPrePruneList();
                  table->CommitAllDels(false);
              }),
              Describe(prePruning));
}

INSTANTIATE_TEST_SUITE_P(, EveryTable, testing::ValuesIn(kTables), [](const auto& info) {
    // GoogleTest takes only letters, digits and underscores in the name of a parameter, so the
    // hyphens have to go. The names must also stay distinct after that.
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
});

}  // namespace
}  // namespace kav::test
