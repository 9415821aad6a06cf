/*
 * Checks how missing values are completed and how the estimates are scored. `SingletonTable`
 * covers a database with a code table to which no larger set is added, so code lengths reflect how
 * often the single items occur. The tests go from listing and drawing completions, through
 * estimation by column, to accuracy and shifted supports.
 */
#include <numeric>

#include <gmock/gmock.h>

#include "qtils/RandomUtils.h"
#include "support/TabularData.h"
#include "tasks/miss/Completions.h"
#include "tasks/miss/Estimation.h"
#include "tasks/miss/SupportDeviations.h"
#include "tasks/recovery/Accuracy.h"

namespace kav::test {
namespace {

std::unique_ptr<CodeTable> SingletonTable(Database& db) {
    auto table = CodeTable::Create("coverfull", db.GetDataType());
    table->UseThisStuff(db, db.GetDataType(), CTInitType::Standard);
    table->CoverDB(table->GetCurStats());
    return table;
}

TEST(Completions, TheFirstMissingColumnVariesSlowest) {
    Rows visited;
    // Columns 0 and 2 are missing, so the 4 of column 1 is not part of a completion. Returning
    // false ends the listing, and the sixth completion, {2, 9}, is not visited.
    DeterminePosEstimates({{1, 2}, {4}, {7, 8, 9}}, std::vector<size_t>{0, 2},
                          [&](const Completion& completion) {
                              visited.push_back(completion);
                              return visited.size() < 5;
                          });
    EXPECT_EQ(visited, (Rows{{1, 7}, {1, 8}, {1, 9}, {2, 7}, {2, 8}}));
}

TEST(Completions, AreDrawnByTheirProbabilityHoweverLongTheRow) {
    // With 300 more items a row takes some 2500 bits, and 2^-2500 is 0 in a double.
    for (const size_t numOthers : {1, 300}) {
        Items others(numOthers);
        std::iota(others.begin(), others.end(), 2);
        Rows rows(4, others);
        for (size_t row = 0; row < 4; ++row) rows[row].push_back(row == 0 ? 0 : 1);
        const auto db = MakeDatabase(rows, ItemSetType::Uint16);
        const auto table = SingletonTable(*db);
        for (uint32_t seed = 1; seed < 30; ++seed) {
            RandomUtils::Init(seed);
            // Item 0 is in one row and item 1 in three, so 0 has probability 1/4 whatever the
            // other items cost. This draw predicts the choice; seeding again lets `DrawCompletion`
            // meet the same number.
            const Item expected = RandomUtils::UniformDouble(1) <= 0.25 ? 0 : 1;
            RandomUtils::Init(seed);
            EXPECT_EQ(DrawCompletion(*db->CreateItemSet(others), {{0, 1}}, *table),
                      Items{expected});
        }
    }
}

TEST(Estimation, BreaksTiesByOrderAndAvoidsValuesThatNeverOccur) {
    // Items 0, 3 and 4 are in no row, so their codes are infinitely long.
    const auto db = MakeTable({{1, 5}, {2, 5}, {5}, {}}, {{0, 1, 2}, {5}});
    const auto table = SingletonTable(*db);
    const auto estimate = [&](std::string_view method) {
        return ColumnBasedEstimation(*db, table.get(), StringToEMVt(method), Config());
    };
    // 1 and 2 occur once each, and the tie goes to 1, which comes first in its column. The last
    // row lacks both columns and gets a value for each.
    EXPECT_EQ(estimate("encodedlength"), (RowValues{{}, {}, {1}, {1, 5}}));
    EXPECT_EQ(estimate("mostfrequentitem"), (RowValues{{}, {}, {1}, {1, 5}}));

    const auto hopeless = MakeTable({{5}}, {{3, 4}, {5}});
    // Neither 3 nor 4 ever occurs. A draw still returns a completion and takes the first, while
    // the estimation by frequency below leaves the row empty.
    EXPECT_EQ(DrawCompletion(hopeless->GetRow(0), ColumnsOf(*hopeless), *table), Items{3});
    EXPECT_EQ(ColumnBasedEstimation(*hopeless, nullptr, StringToEMVt("mostfrequentitem"), Config()),
              RowValues(1));
}

TEST(Estimation, FindsTheMostUsedSetAndItem) {
    const auto set = [](const Items& items, uint32_t usage) {
        return ItemSet::Create(ItemSetType::Uint16, items, 0, {.usageCount = usage});
    };
    const ItemSetList sets = {set({1, 2}, 3), set({1}, 4), set({9}, 4), set({2}, 2)};
    // {1} and {9} are both used 4 times; comparing addresses shows that the earlier one is
    // returned.
    EXPECT_EQ(&ChooseMostUsedItemSet(sets), sets[1].get());
    // The order of the items passed in decides here. Usages are not added up: 3 + 4 = 7 for item 1
    // would beat 3 + 2 = 5 for item 2 in both calls.
    EXPECT_EQ(DetermineMostUsedItem(Items{2, 1}, sets), 2);
    EXPECT_EQ(DetermineMostUsedItem(Items{1, 2}, sets), 1);
}

TEST(Scores, AccuracyIgnoresOrderAndSurplusEstimates) {
    // Row 0 is right in another order, and row 1 misses nothing. Row 2 earns nothing for finding
    // one of its two values: counting single values would give 3 of 4, not 0.5.
    EXPECT_EQ(CalculateEstimationAccuracy({{1, 5}, {}, {2, 6}}, {{5, 1}, {3}, {6}}), 0.5);
    // Without an estimate for the damaged row there is no score, which is not the same as a score
    // of 0.
    EXPECT_EQ(CalculateEstimationAccuracy({{1}}, RowValues(1)), std::nullopt);
}

TEST(Scores, SupportsOfBinnedDataMoveByTransactions) {
    const auto db = MakeDatabase({{1, 3}, {1, 3}, {1, 3}, {2, 3}}, ItemSetType::BM128, true);
    ItemSetList sets;
    for (const Item item : {1, 2, 3}) {
        sets.push_back(db->CreateItemSet(Items{item}));
        db->CalcSupport(*sets.back());
    }
    DamagedDatabase damaged(*db);
    // Binning merges the four transactions into two rows. This finds the one that stands for three
    // of them, whichever place it got.
    const uint32_t row = db->GetRow(0).IsItemInSet(1) ? 0 : 1;
    damaged.Remove(row, 1);
    RowValues estimates(2);
    estimates[row] = {2};
    // Turning 1 into 2 in three transactions takes the support of 1 from 3 to 0 and that of 2 from
    // 1 to 4, while 3 stays at 4. The deviations are thus 3, 3 and 0.
    const SupportDeviations deviations = CalculateEpsDeltaAccuracy(damaged, sets, estimates);
    EXPECT_EQ(deviations.CountBelow(1), 1u);
    EXPECT_EQ(deviations.ShareFrom(3), 2.0 / 3);
    EXPECT_EQ(deviations.ShareFrom(4), 0);
}

}  // namespace
}  // namespace kav::test
