#include <gmock/gmock.h>

#include "qtils/RandomUtils.h"
#include "qtils/ScopedValue.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

/// A quiet compression of small random rows, whose candidates go to a directory of their own.
class CompressDamagedTest : public testing::Test {
protected:
    CompressDamagedTest() {
        config.Set("iscname", "sample-all-2d");
        config.Set("algo", "coverpartial");
        config.Set("prunestrategy", "pop");
    }

    const TempDir dir;
    const ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
    const ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
    Config config;
};

TEST_F(CompressDamagedTest, CoversTheRowsThatAreLeftAndLeavesTheIntactCounts) {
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

// A database may carry standard lengths by the Laplace rule, which a file of them stores.
TEST_F(CompressDamagedTest, RecountsTheStandardLengthsQuietlyByTheirOwnRule) {
    const auto intact = MakeDatabase(RandomRows(3, 60, 10, 0.6), ItemSetType::Uint16);
    const auto laplace = intact->Clone();
    laplace->ComputeStdLengths(/*laplace=*/true);
    laplace->WriteStdLengths(dir.Path("laplace.stdlen"));
    intact->ReadStdLengths(dir.Path("laplace.stdlen"));
    RandomUtils::Init(5);
    DamagedDatabase damaged(*intact);
    damaged.RemoveRandomValueOfEachRow();

    testing::internal::CaptureStdout();
    const DamagedTable compressed = [&] {
        const ScopedValue chatty(Zaro::sOutputLevel, 3);
        return CompressDamaged(damaged, config);
    }();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::Not(testing::HasSubstr("Standard lengths")));
    const auto left = damaged.GetDatabase().Clone();
    left->CountAlphabet();
    left->ComputeStdLengths(/*laplace=*/true);
    EXPECT_EQ(compressed.database->GetStdLengths(), left->GetStdLengths());
    EXPECT_DOUBLE_EQ(compressed.database->GetStdDbSize(), left->GetStdDbSize());
}

}  // namespace
}  // namespace kav::test
