/*
 * Checks prequential code sizes, which rest on tables of logarithms, against exactly computed
 * ones.
 */
#include <gtest/gtest.h>

#include "blocks/verudoze/codetable/PrequentialCode.h"
#include "support/PrequentialOracle.h"

namespace kav::test {
namespace {

double SizeOf(const std::vector<uint32_t>& usages) {
    PrequentialSum sum;
    sum.Add(usages);
    return sum.GetSize(static_cast<uint32_t>(usages.size()));
}

TEST(PrequentialCode, AgreesWithLgammaOnBothSidesOfEveryTable) {
    // Up to 2100 the step is 1, so each usage is tried; from there the quotient makes it grow, as
    // 2100, 4201, 12604.
    for (uint32_t usage = 0; usage < 5'000'000; usage += 1 + usage / 2100 * usage) {
        const std::vector<uint32_t> usages = {usage, 0, 7, 0, 1};
        ASSERT_NEAR(SizeOf(usages), ExactPrequentialSize(usages), kTableError) << usage;
    }
}

TEST(PrequentialCode, NothingToEncodeTakesNoBits) {
    EXPECT_EQ(SizeOf({}), 0);
    EXPECT_EQ(SizeOf({0, 0, 0}), 0);
    EXPECT_NEAR(SizeOf({40}), 0, kTableError);
}

TEST(PrequentialCode, TablesHaveTheirFixedPrecision) {
    // log2(3) is 1.58496 to five decimals: the expected value is the rounded one, and a more
    // precise table would fail here.
    EXPECT_DOUBLE_EQ(LogDoubleFactorial(3), 1.58496);
    EXPECT_DOUBLE_EQ(LogDoubleFactorial(5), 3.90689);
    EXPECT_DOUBLE_EQ(LogFactorial(3), 2.58496250072);
    EXPECT_NEAR(LogFactorial(301) - LogFactorial(300), std::log2(301), 0.001);
}

TEST(PrequentialCode, GainOfAMergeIsTheDropOfTheSize) {
    // Codes with usages 60 and 90 merge in 50 rows: they keep 10 and 40, the new code gets 50, and
    // the total falls from 190 to 140.
    EXPECT_NEAR(CalcGainOfMerge(190, 4, 60, 90, 50),
                ExactPrequentialSize({60, 90, 40, 0}) - ExactPrequentialSize({10, 40, 40, 0, 50}),
                0.001);
}

}  // namespace
}  // namespace kav::test
