/*
 * Checks which values each damage technique takes out of a small table. `Removed` seeds the
 * generator with 11 just before the damage, so a test can seed it alike, repeat the draws itself
 * and expect the same values in the same order. The remaining tests fix results that do not hang
 * on the draws: exhausted rows, listed targets and refusals.
 */
#include <gmock/gmock.h>

#include "qtils/RandomUtils.h"
#include "support/Failures.h"
#include "support/TabularData.h"
#include "tasks/miss/Damage.h"

namespace kav::test {
namespace {

using testing::Each;
using testing::StartsWith;

// The middle column holds the classes.
const Rows kRows = {{1, 3, 5}, {2, 4, 6}, {1, 4, 5}, {2, 3, 6}, {1, 3, 6}};
const Rows kColumns = {{1, 2}, {3, 4}, {5, 6}};

RowValues Removed(const Database& db, const std::string& weapon, uint32_t numShots,
                  const std::string& targets = "") {
    Config config;
    config.Set("numshots", numShots);
    config.Set("gutstargets", targets);
    RandomUtils::Init(11);
    return DamageDatabase(db, StringToDBDt(weapon), config).GetRemoved();
}

// An answer to an export must stay readable, so the draws are spelled out here once more.
TEST(Damage, ShotgunAndSnipeDrawInAFixedOrder) {
    for (const bool shotgun : {true, false}) {
        Rows rows = kRows;
        RowValues expected(rows.size());
        RandomUtils::Init(11);
        // `numshots` counts per row, so 3 means 15 shots at 5 rows. A shot at an empty row is
        // spent without drawing a value; an extra draw there would shift the later ones.
        for (uint32_t shot = 0; shot < 3 * rows.size(); ++shot) {
            const uint32_t row = shotgun ? RandomUtils::UniformUint32(5) : shot % 5;
            if (rows[row].empty()) continue;
            expected[row].push_back(RandomUtils::UniformChoose(rows[row]));
            std::erase(rows[row], expected[row].back());
        }
        // The way a row is stored must not influence the draws.
        for (const ItemSetType type : kAllTypes) {
            const auto db = MakeTable(kRows, kColumns, {}, type);
            EXPECT_EQ(Removed(*db, shotgun ? "shotgun" : "snipe", 3), expected);
        }
    }
}

TEST(Damage, DependentSnipeDrawsWeightsPerClassAndThenAColumnPerRow) {
    RandomUtils::Init(11);
    double firstColumnShare[2];
    // Two draws for each class, in the order of the class list {4, 3} passed below. The first has
    // a statement of its own because the operands of + may be evaluated in either order.
    for (double& share : firstColumnShare) {
        const double first = RandomUtils::UniformDouble(1);
        share = first / (first + RandomUtils::UniformDouble(1));
    }
    RowValues expected;
    for (const Items& row : kRows) {
        // Row {1, 3, 5} is of class 3 and uses the second share: it loses 1 when the draw is at
        // most that share, otherwise 5.
        const bool first = RandomUtils::UniformDouble(1) <= firstColumnShare[row[1] == 4 ? 0 : 1];
        expected.push_back({first ? row[0] : row[2]});
    }
    EXPECT_EQ(Removed(*MakeTable(kRows, kColumns, {4, 3}), "depsnipe", 1), expected);
}

TEST(Damage, DependentDamageSparesTheClassAndStopsWhenNothingIsLeft) {
    const auto db = MakeTable({{1, 3, 5}, {4}, {}, {2, 6}}, kColumns, {3, 4});
    // Row 1 holds just its class and row 2 nothing, so neither loses a value, while row 3 has no
    // class and loses both of its values. With ~0u the run has to end long before its 4294967295
    // shots per row are spent.
    for (RowValues removed : {Removed(*db, "depsnipe", 3), Removed(*db, "depshotgun", ~0u)}) {
        // The order of removal depends on the draws, so it is taken out of the comparison.
        for (Items& values : removed) std::ranges::sort(values);
        EXPECT_EQ(removed, (RowValues{{1, 5}, {}, {}, {2, 6}}));
    }
    EXPECT_THAT(Removed(*MakeTable({{3}, {4}}, {{3, 4}}, {3, 4}), "depsnipe", 1), Each(Items{}));
}

TEST(Damage, GutsTakesTheFirstListedTarget) {
    // 999 is in no row and is passed over. Row {1, 3, 5} holds both 5 and 3 but loses just 5,
    // which is listed earlier; {2, 4, 6} holds no target and stays whole.
    EXPECT_EQ(Removed(*MakeTable(kRows, kColumns), "guts", 1, "999, 5, 3"),
              (RowValues{{5}, {}, {5}, {3}, {3}}));
}

TEST(Damage, RefusesWhatCannotBeDone) {
    const auto db = MakeTable(kRows, kColumns);
    // The table has three columns and no class definition. Four shots with depsnipe break both
    // rules, and the message shows that the number of shots is checked first.
    const std::tuple<std::string, uint32_t, std::string> cases[] = {
        {"shotgun", 4, "cannot create more damage than there are columns"},
        {"snipe", 4, "removing more than 100% data is impossible"},
        {"depsnipe", 4, "removing more than 100% data is impossible"},
        {"depshotgun", 1, "Damage that depends on the class requires a class definition."},
        {"guts", 1, "Setting 'gutstargets' must be a list without empty entries"},
        {"Snipe", 1, "MissingValuesTH::StringToDBDt - Unknown DatabaseDamageTechnique: Snipe"},
    };
    for (const auto& refused : cases) {
        EXPECT_THAT(FailureOf([&] { Removed(*db, get<0>(refused), get<1>(refused)); }),
                    StartsWith(get<2>(refused)));
    }
}

}  // namespace
}  // namespace kav::test
