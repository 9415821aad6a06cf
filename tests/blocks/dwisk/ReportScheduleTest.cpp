/*
 * Feeds a schedule one support per candidate and turns the points it hands out into a compact
 * string, so that a whole run is compared as one line of the case table.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "blocks/dwisk/ReportSchedule.h"
#include "qtils/Format.h"

namespace kav::test {
namespace {

struct Case {
    const char* what;
    ReportSteps steps;
    std::vector<uint32_t> supports;
    std::vector<uint64_t> accepted;
    /// Per point: index, the initial of its cause ("+" for a further support step), and support.
    const char* expected;
    uint64_t offset = 0;
    uint32_t startSupport = 0;
};

std::string PointsOf(const Case& run) {
    ReportSchedule schedule(run.steps, /*minSupport=*/10, run.startSupport);
    std::string text;
    uint64_t index = run.offset;
    for (const uint32_t support : run.supports) {
        // Asked before TakePoints with the same arguments, as the answer has to foretell whether
        // any point comes out.
        const bool isDue = schedule.IsDue(index, support);
        const std::vector<ReportPoint> points = schedule.TakePoints(index, support);
        EXPECT_EQ(isDue, !points.empty());
        for (const ReportPoint& point : points) {
            // The cause is an index into the five letters, so their order must follow that of the
            // enumerators.
            text += Format("%d%c%d ", index, "FAS+C"[static_cast<int>(point.cause)], point.support);
        }
        // An acceptance is noted after the candidate's own points were taken, so it can show at
        // the next index at the earliest.
        if (std::ranges::count(run.accepted, index++) > 0) schedule.NoteAcceptance(support, 2);
    }
    return text;
}

TEST(ReportScheduleTest, PutsEveryPointOnItsCandidate) {
    // With a minimum of 10 and a step of 20 the levels are 10, 30, 50, 70 and 90. A level is
    // reported at the first support beneath it: 90 brings nothing, 89 brings 2S90. A fall from 100
    // to 30 passes 90, 70 and 50 at once, but not yet 30.
    const Case cases[] = {
        {"no steps", {}, {100, 50, 10}, {0, 1}, "0F100 "},
        {"levels align with the minimum", {20}, {100, 90, 89, 70, 69}, {}, "0F100 2S90 4S70 "},
        {"a first support on a level", {20}, {90, 89, 69}, {}, "0F90 2S70 "},
        {"a fall over several levels", {20}, {100, 30, 29, 10}, {}, "0F100 1S90 1+70 1+50 2S30 "},
        {"a step beyond every support", {4'000'000'000}, {10, 10}, {}, "0F10 "},
        {"candidate steps", {0, 2}, {50, 40, 30, 20, 10}, {}, "0F50 2C30 4C10 "},
        {"a level restarts them", {20, 2}, {100, 80, 80, 80}, {}, "0F100 1S90 3C80 "},
        {"an acceptance delays a level", {20, 0, true}, {100, 80, 80}, {0}, "0F100 1A100 2S90 "},
        {"and displaces a candidate step", {0, 1, true}, {50, 40, 30}, {0}, "0F50 1A50 "},
        {"resumed", {20}, {70, 50, 49}, {}, "9S50 ", 7, 70},
    };
    for (const Case& run : cases) EXPECT_EQ(PointsOf(run), run.expected) << run.what;
}

}  // namespace
}  // namespace kav::test
