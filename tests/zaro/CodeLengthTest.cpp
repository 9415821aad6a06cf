/*
 * Checks code lengths in bits for integers, and the comparisons that must tell a real difference
 * from floating-point noise.
 */
#include <gtest/gtest.h>

#include "zaro/CodeLength.h"

namespace kav::test {
namespace {

TEST(CodeLength, UniversalCodeInAndBeyondItsTable) {
    const std::pair<uint32_t, double> cases[] = {
        {0, 1.51857}, {1, 1.51857},  {2, 2.51857},   {3, 3.10353},    {4, 4.51857},
        {5, 5.05582}, {16, 8.51857}, {100, 12.3444}, {1000, 16.5312}, {2000, 17.7279}};
    for (const auto& [n, length] : cases) EXPECT_DOUBLE_EQ(UniversalCodeLength(n), length) << n;
    // The repeated base-2 logarithms of 65536 are 16, 4, 2 and 1, added to the constant that n = 1
    // costs alone.
    EXPECT_NEAR(UniversalCodeLength(65536), 1.51856736636 + 16 + 4 + 2 + 1, 1e-9);
}

TEST(CodeLength, RoundingAloneDecidesNothing) {
    const double size = 392974.25;
    EXPECT_FALSE(IsSmaller(std::nextafter(size, 0), size));
    EXPECT_TRUE(IsSmaller(size - 1e-5, size));
    EXPECT_EQ(WithoutRoundingDebt(-4e-15, 33.2), 0);
    EXPECT_EQ(WithoutRoundingDebt(-0.5, 33.2), -0.5);
}

}  // namespace
}  // namespace kav::test
