/*
 * Checks the small helpers for text, arrays, random numbers, memory and time, mostly by results
 * worked out by hand. The number readers are run over long lists of accepted and refused texts.
 * The random tests rely on one state shared by the whole process, so there the order of the calls
 * is part of what is checked.
 */
#include <cstdlib>
#include <numeric>

#include <gmock/gmock.h>

#include "qtils/ArrayUtils.h"
#include "qtils/Failure.h"
#include "qtils/RandomUtils.h"
#include "qtils/StringUtils.h"
#include "qtils/SystemUtils.h"
#include "qtils/TimeUtils.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using Numbers = std::vector<uint32_t>;

TEST(StringUtils, TrimsAndTokenizes) {
    // The two flags choose the start and the end of the text. Text made of nothing but blanks
    // becomes empty even when one end alone is trimmed.
    EXPECT_EQ(StringUtils::Trim("  ab  ", " ", true, false), "ab  ");
    EXPECT_EQ(StringUtils::Trim("   ", " ", false, true), "");
    // Each character of '|,' separates on its own, and a separator at the end yields one more,
    // empty token.
    EXPECT_THAT(StringUtils::Tokenize(" a | b ,", "|,", " "), ElementsAre("a", "b", ""));
    // An empty token reads as 0 instead of being skipped, so the later numbers keep their places.
    EXPECT_THAT(StringUtils::TokenizeUint32("1, 2,,3", ",", " "), ElementsAre(1, 2, 0, 3));
    EXPECT_THAT(StringUtils::TokenizeDouble("0.5 1e3 -2", " "), ElementsAre(0.5, 1000, -2));
    // 65536 is one too large for a uint16_t. In '1 two' and '1 0;3' the first token is fine, but
    // one bad token refuses the whole text.
    for (const char* text : {"65536", "-1", "1 two", "1 0;3", "0_3"}) {
        EXPECT_THROW(StringUtils::TokenizeUint16(text, " "), Failure) << text;
    }
}

// A number may be followed by blanks and a word, but by nothing written onto it and by no other
// number: the number read would then not be the one written.
TEST(StringUtils, ReadsANumberFollowedByNothingOrByAWordThatIsNoNumber) {
    const std::pair<const char*, int> read[] = {
        {"100 bits", 100}, {"100 sets", 100}, {"1e3", 1000},     {"2.0", 2},   {"+5", 5},
        {"  12  ", 12},    {"0 x", 0},        {"1234 kB", 1234}, {"1e2", 100}, {"+100", 100},
        {"-7", -7},        {"7 -", 7},        {"3\tsets", 3},    {"-0", 0},    {"2.", 2},
    };
    for (const auto& [text, number] : read) {
        // The same texts are read as a floating-point and as an integer type, since '1e3' and '2.'
        // are whole numbers in either.
        EXPECT_EQ(StringUtils::ReadNumber<double>(text), number) << text;
        EXPECT_EQ(StringUtils::ReadNumber<int64_t>(text), number) << text;
    }
    for (const char* text :
         {"1,000", "1 000", "1\t000", "0,5",   "1,5",   "0x10", "0X1",   "-0x1",  "+0x1",
          "2.0,5", "1e3 4", "1e2.5",  "1_000", "1'000", "0b11", "00x10", "10k",   "0_5",
          "1/2",   "512mb", "0;3",    "10x",   "1, 2",  "3]",   "-7,",   "12abc", "12e",
          "1e3.",  "1 -5",  "1 .5",   "1 +2",  "",      "x",    "-",     "+-1"}) {
        EXPECT_EQ(StringUtils::ReadNumber<double>(text), std::nullopt) << text;
        EXPECT_EQ(StringUtils::ReadNumber<int64_t>(text), std::nullopt) << text;
    }
    EXPECT_EQ(StringUtils::ReadNumber<uint32_t>("-0"), 0u);
    // Names and files that carry text after a number read it from the start.
    const auto leading = StringUtils::SplitLeadingNumber<uint32_t>(" 1_0d");
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->number, 1u);
    EXPECT_EQ(leading->rest, "_0d");
    EXPECT_EQ(StringUtils::LeadingNumber<uint64_t>("   16384 kB"), 16384u);
}

TEST(ArrayUtils, SearchesAndIntersectsAscendingArrays) {
    const Numbers odd = {1, 3, 5, 7};
    EXPECT_EQ(ArrayUtils::BinarySearchAsc(5, odd), 2u);
    EXPECT_EQ(ArrayUtils::BinarySearchAsc(4, odd), ArrayUtils::kNotFound);
    EXPECT_EQ(ArrayUtils::BinarySearchMayNotExistAsc(7, {}), ArrayUtils::kNotFound);
    // 9 is larger than every element, so its place is behind the last one, at index 4, the size of
    // the array.
    EXPECT_EQ(ArrayUtils::BinarySearchInsertionLocationAsc(9, odd), 4u);

    // The arrays share 3 and 7. The last argument is a count the result has to exceed: 2 is more
    // than 1 and is returned, while with a bound of 2 the result is 0.
    EXPECT_EQ(ArrayUtils::_IntersectionLength_merge(odd, Numbers{3, 4, 7}, 1), 2u);
    EXPECT_EQ(ArrayUtils::_IntersectionLength_merge(odd, Numbers{3, 4, 7}, 2), 0u);
    // The bound is looked at only when a value is passed over.
    EXPECT_EQ(ArrayUtils::_IntersectionLength_merge(odd, Numbers{1, 3}, 9), 2u);
}

TEST(ArrayUtils, SortsStablyAndCarriesTheOtherArrayAlong) {
    Numbers keys = {1, 3, 2, 3};
    Numbers other = {10, 20, 30, 40};
    ArrayUtils::BSortDesc(keys, other);
    // The two 3s keep their order, which shows in the other array: 20, which came first, stays
    // before 40.
    EXPECT_THAT(keys, ElementsAre(3, 3, 2, 1));
    EXPECT_THAT(other, ElementsAre(20, 40, 30, 10));
}

TEST(RandomUtils, ASeedFixesEveryDraw) {
    // Draws the expected numbers straight from std::rand, then starts again with the same seed.
    // Every check below uses up the next draws, so the checks cannot be reordered or left out one
    // by one.
    std::srand(7);
    Numbers draws(9);
    std::ranges::generate(draws, std::rand);
    RandomUtils::Init(7);
    EXPECT_EQ(RandomUtils::UniformUint32(1000003),
              (draws[0] % 4096 + draws[1] % 4096 * 4096 + (draws[2] % 256 << 24)) % 1000003);
    EXPECT_DOUBLE_EQ(RandomUtils::UniformDoubleRange(1, 3), 1 + 2.0 * draws[3] / 2147483647);
    // A draw has 31 bits, so multiplying by 200 and shifting by 31 maps it onto 0 to 199. The
    // product needs 64 bits.
    EXPECT_EQ(RandomUtils::UniformUint8(200), uint64_t{draws[4]} * 200 >> 31);
    EXPECT_EQ(RandomUtils::UniformUint16(999), (draws[5] % 256 + draws[6] % 256 * 256) % 999);
    // 2 / 2^31 is 2^-30, the factor that brings a draw into the range below 2.
    EXPECT_FLOAT_EQ(RandomUtils::UniformFloat(2), draws[7] * 0x1p-30F);
    // 1U << 30 is half of the 2^31 possible draws, which matches the probability of 0.5.
    EXPECT_EQ(RandomUtils::UniformBool(0.5F), draws[8] < 1U << 30);
    EXPECT_THROW(RandomUtils::UniformChoose(Numbers{}), Failure);
}

TEST(RandomUtils, ShufflesAndDrawsNormalValues) {
    RandomUtils::Init(7);
    // Three whole steps of 2 fit between 3 and 10, which gives three values, so 9 is not among
    // them.
    EXPECT_THAT(RandomUtils::GenerateOrderedList(3, 10, 2), ElementsAre(3, 5, 7));
    const Numbers ordered = RandomUtils::GenerateOrderedList(0, 50);
    const Numbers shuffled = RandomUtils::GeneratePermutedList(0, 50);
    // A shuffle could by chance return the original order. The seed set above makes the outcome
    // the same in every run.
    EXPECT_TRUE(shuffled != ordered && std::ranges::is_permutation(shuffled, ordered));

    std::vector<double> values(10000);
    std::ranges::generate(values, RandomUtils::NormalDouble);
    // The mean of 10000 standard normal values has a standard error of 0.01, and the mean of their
    // squares one of about 0.014, so 0.05 leaves ample room for both.
    EXPECT_NEAR(std::reduce(values.begin(), values.end()) / 10000, 0, 0.05);
    EXPECT_NEAR(std::inner_product(values.begin(), values.end(), values.begin(), 0.0) / 10000, 1,
                0.05);
}

TEST(SystemUtils, CountsOnlyMemoryThatIsInUse) {
    constexpr uint64_t kSize = uint64_t{32} << 20;
    const uint64_t before = SystemUtils::GetProcessMemUsage();
    {
        std::vector<char> block;
        // Reserving takes address space without touching the pages, so usage should hardly rise.
        // The assign below writes to all 32 MiB and makes them count.
        block.reserve(kSize);
        EXPECT_LT(SystemUtils::GetProcessMemUsage(), before + kSize / 2);
        block.assign(kSize, 1);
    }
    // The block is already freed here, so it is the peak that must still show it, not the current
    // usage.
    EXPECT_GT(SystemUtils::GetProcessPeakMemUsage(), before + kSize / 2);
    EXPECT_GT(SystemUtils::GetTotalMemory(), SystemUtils::GetAvailableMemory());
}

TEST(TimeUtils, WritesLocalTime) {
    // Months count from 0 and years from 1900, so 2 and 121 mean March 2021. The -1 leaves it to
    // mktime to find out whether daylight saving time applies.
    std::tm moment{.tm_sec = 7,
                   .tm_min = 5,
                   .tm_hour = 9,
                   .tm_mday = 1,
                   .tm_mon = 2,
                   .tm_year = 121,
                   .tm_isdst = -1};
    // mktime reads the fields as local time and the helpers write local time, so the expected
    // texts hold in any time zone.
    const std::time_t time = std::mktime(&moment);
    EXPECT_EQ(TimeUtils::GetTimeStampString(time), "20210301090507");
    EXPECT_EQ(TimeUtils::GetDateTimeString(time), "01/03/2021 09:05:07");
}

}  // namespace
}  // namespace kav::test
