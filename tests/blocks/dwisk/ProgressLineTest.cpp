/*
 * Captures what a progress line prints during a whole loop, and compares it exactly, or by pattern
 * where a measured rate enters. The output level picks the form: nothing at 0, lines ended by a
 * carriage return at 1 and 2, by a newline at 3.
 */
#include <gmock/gmock.h>

#include "blocks/dwisk/ProgressLine.h"
#include "qtils/ScopedValue.h"
#include "qtils/StringUtils.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

std::string ShowAll(uint64_t total, uint8_t outputLevel) {
    const ScopedValue level(Zaro::sOutputLevel, outputLevel);
    testing::internal::CaptureStdout();
    ProgressLine line;
    for (uint64_t current = 0; current < total; ++current) line.Show(current, total);
    return testing::internal::GetCapturedStdout();
}

TEST(ProgressLineTest, FollowsTheOutputLevel) {
    EXPECT_EQ(ShowAll(2, 0), "");
    EXPECT_EQ(ShowAll(2, 2),
              " - Progress:\t\t0% (0) ? c/s  \t\t\r | Progress:\t\t50% (1) ? c/s  \t\t\r");
    EXPECT_EQ(ShowAll(2, 3), " - Progress:\t\t0% (0) 0 c/s\n | Progress:\t\t50% (1) 0 c/s\n");
}

TEST(ProgressLineTest, ShowsEveryPercentageAndEveryNewRate) {
    const std::vector<std::string> lines = StringUtils::Tokenize(ShowAll(7001, 1), "\r");
    // Percentages 0 to 99 give 100 lines, since 7000 of 7001 is still 99%, and one more comes when
    // a rate is first known.
    ASSERT_EQ(lines.size(), 100 + 1 + 1);  // The last one is the empty rest.
    EXPECT_EQ(lines[1], " \\ Progress:\t\t1% (71) ? c/s  \t\t");
    EXPECT_THAT(lines[72],
                MatchesRegex(" / Progress:\t\t71% .5000. [0-9]+ c/s .[0-9]s \\+/- <1s. +"));
    EXPECT_EQ(lines[72].size(), 68u);
}

TEST(ProgressLineTest, GivesDurationsInTheirTwoLargestUnits) {
    std::vector<std::string> texts;
    for (const int seconds : {0, 59, 67, 3725})
        texts.push_back(ProgressLine::FormatDuration(seconds));
    EXPECT_THAT(texts, ElementsAre("0s", "59s", "1m07", "1h02"));
}

}  // namespace
}  // namespace kav::test
