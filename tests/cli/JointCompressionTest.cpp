// Task class "verudoze", checked on the files that it writes.

#include <sstream>

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "support/Failures.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

const std::string kJoint =
    "taskclass = verudoze\ncommand = verudoze\nalgo = verudoze\nprunestrategy = pop\n"
    "iscname = tictactoe-all-10d\n";

/// A run on "tiny": {0, 1} in both classes, {2, 3} in the first alone, and one row without a class.
/// Its translator adds 10 to every item.
std::string SetUpTiny(const Workbench& bench) {
    std::string rows = "2: 0 1\n";
    for (int i = 0; i < 12; ++i) rows += "3: 0 1 4\n3: 2 3 4\n3: 0 1 5\n2: 2 5\n2: 3 5\n";
    bench.Write("data/datasets/tiny.db",
                "kav-1.6\nmi: nR=61 nT=61 nI=158 aS=6 sS=400 mL=3 b?=0 c?=0 tid?=0\n"
                "ab: 0 1 2 3 4 5\nac: 25 25 24 24 24 36\nit: 10 11 12 13 14 15\ncl: 4 5\n" +
                    rows);
    return kJoint + "iscname = tiny-all-0d\n";
}

std::string TableText(std::string_view name, int numSets, std::string_view lines) {
    const std::string rule(59, '=');
    return Format("%s\nCT_%s :: #itemsets=%d%s\n%s\n%s", rule, name, numSets, std::string(35, ' '),
                  rule, lines);
}

double NumberAfter(const std::string& text, std::string_view label) {
    return std::stod(text.substr(text.find('=', text.find(label)) + 1));
}

/// The sum of the middle column of the report's two blocks.
double SumOfBlocks(const std::string& report) {
    double sum = 0;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const size_t bar = line.find('|');
        if (bar != std::string::npos) sum += std::strtod(line.c_str() + bar + 1, nullptr);
    }
    return sum;
}

TEST(JointCompression, WritesItsTables) {
    const Workbench bench;
    const Outcome outcome = bench.RunOk(SetUpTiny(bench));
    EXPECT_TRUE(outcome.Printed("Rows without a class are left out: 1 of 61.")) << outcome;
    bench.FindOne("xps/verudoze/tiny-all-0d-verudoze-a-ct-pop-*/__orvex beta a-ct bm128 pop");
    EXPECT_EQ(bench.ReadOne("xps/*/ct-tiny-all-0d-0-*.ct"),
              "verudoze_ct-1.0\nmin_supp=0\tnum_alphabets=6\n" +
                  TableText("0", 1, "12 13 \t(12 , 12 , 24)\n") + TableText("1", 0, "") +
                  TableText("Common", 1, "10 11 \t(24 , 25 , 62)\n"));
    EXPECT_EQ(bench.ReadOne("xps/*/candidate-stats.csv"),
              "candidate, est. gain, act. gain, accepted, size, est. usg\n"
              "0-1,67.259160,67.259165,1,154.095228,24\n"
              "2-3,29.592583,24.746864,1,129.348364,12\n");
}

TEST(JointCompression, WritesOnlyWhatIsAskedFor) {
    const Workbench bench;
    bench.RunOk(SetUpTiny(bench) +
                "reportTranslated = no\nwriteStatsFile = no\nwriteReportFile = no\n");
    EXPECT_THAT(bench.ReadOne("xps/*.ct"), HasSubstr("\n0 1 \t(24 , 25 , "));
    EXPECT_THAT(bench.Find("xps/verudoze/*"),
                ElementsAre(EndsWith(" pop"), EndsWith(".ct"), EndsWith(".conf")));
}

// The totals are those of a plain, independent run that covers from scratch at every step.
TEST(JointCompression, ReportsTheTotalOfEveryStrategy) {
    const std::pair<std::string, double> cases[] = {
        {"", 28413.219451},
        {"runStrategy = rcta\n", 30923.316796},
        {"genStrategy = usg\n", 29891.613876},
        {"genStrategy = usg\nrunStrategy = rcta\n", 30835.387022},
        {"reEstimateAll = yes\n", 27035.518695},
        {"prunestrategy = post\n", 29367.969288},
        {"iscname = tictactoe-all-959d\n", 40677.295790},
    };
    for (const auto& [keys, total] : cases) {
        const Workbench bench;
        bench.RunOk(kJoint + keys);
        const std::string report = bench.ReadOne("xps/*/report.txt");
        EXPECT_NEAR(NumberAfter(report, "(@start)"), 40677.295790, 1e-5) << keys;
        EXPECT_NEAR(NumberAfter(report, "(@end)"), total, 1e-5) << keys;
        EXPECT_NEAR(SumOfBlocks(report), total, 1e-5) << keys;
    }
}

TEST(JointCompression, ListsTheLeastImportantSetLastAndWithItsSign) {
    const Workbench bench;
    bench.RunOk(kJoint);
    EXPECT_THAT(bench.ReadOne("xps/*.ct"), HasSubstr("\n2 22 \t(12 , 135 , -33)\n====="));
}

TEST(JointCompression, TakesADatabaseThatHasLabelsAlready) {
    const Workbench bench;
    bench.RunOk(
        "taskclass = datatrans\ncommand = convertdb\ndbname = tictactoe\n"
        "dbinencoding = kav\ndboutencoding = kav\ndbOutClassed = true\n");
    bench.Write("data/datasets/labelled.db", bench.ReadOne("data/datasets/*classed*"));
    bench.RunOk(kJoint + "dbname = labelled\n");
    const std::string report = bench.ReadOne("xps/*/report.txt");
    EXPECT_LT(NumberAfter(report, "(@end)"), NumberAfter(report, "(@start)"));
    EXPECT_THAT(report, testing::ContainsRegex(" 332\n.* 626\n"));
}

TEST(JointCompression, GoesOnAfterAFileThatCannotBeWritten) {
    const Workbench bench;
    const FileSizeLimit limit(2000);
    const Outcome outcome = bench.Run(kJoint + "verbosity = 0\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.Printed("Cannot open CodeTable file for writing!\nFilename: ")) << outcome;
    EXPECT_TRUE(outcome.Printed("Cannot open report file for writing!\nFilename: ")) << outcome;
    EXPECT_TRUE(outcome.Printed("Second try failed as well..\n")) << outcome;
    bench.FindOne("xps/*/report.txt");
}

TEST(JointCompression, RefusesBadSettings) {
    const std::pair<std::string, std::string> cases[] = {
        {"command = compress", "HandleTask - Unable to handle task `compress`"},
        {"iscname = tictactoe-all-d", "The collection name has no minimum support."},
        {"genStrategy = best", "Unknown candidate estimation estrategy!!!"},
        {"runStrategy = all", "GetVeruDozeRunStrategy - Unknown run strategy!!!"},
        {"reportiterwhat = some", "SAY WHUT??"},
    };
    const Workbench bench;
    for (const auto& [key, message] : cases) {
        const Outcome outcome = bench.Run(kJoint + key + "\n");
        EXPECT_EQ(outcome.status, 1) << key;
        EXPECT_TRUE(outcome.Printed(message)) << outcome;
    }
}

}  // namespace
}  // namespace kav::test
