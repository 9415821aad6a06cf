#include <gtest/gtest.h>

#include "qtils/RandomUtils.h"
#include "qtils/ScopedValue.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

TEST(CompressDamaged, CoversTheRowsThatAreLeftAndLeavesTheIntactCounts) {
    const TempDir dir;
    const ScopedValue workingDir(Zaro::sWorkingDir, dir.Path());
    const ScopedValue quiet(Zaro::sOutputLevel, 0);
    Config config;
    config.Set("iscname", "sample-all-2d");
    config.Set("algo", "coverpartial");
    config.Set("prunestrategy", "pop");
    // Text collections sum the standard lengths of their sets as the fresh cover does.
    config.Set("iscStoreType", "isc");
    for (const ItemSetType type : kAllTypes) {
        const auto intact = MakeDatabase(RandomRows(3, 60, 10, 0.6), type);
        RandomUtils::Init(5);
        DamagedDatabase damaged(*intact);
        damaged.RemoveRandomValueOfEachRow();
        Rows left;
        for (const ItemSetPtr& row : damaged.GetDatabase().GetRows()) {
            left.push_back(row->GetValues());
        }

        const DamagedTable compressed = CompressDamaged(damaged, config);
        const Database& covered = compressed.table->GetDatabase();
        Rows coveredRows;
        for (const ItemSetPtr& row : covered.GetRows()) coveredRows.push_back(row->GetValues());
        EXPECT_EQ(coveredRows, left);
        ExpectFreshCover(*compressed.table);
        EXPECT_DOUBLE_EQ(covered.GetStdDbSize(), MakeDatabase(left, type)->GetStdDbSize());
        // Which the estimation by frequency reads.
        EXPECT_EQ(damaged.GetDatabase().GetAlphabet(), intact->GetAlphabet());
    }
}

}  // namespace
}  // namespace kav::test
