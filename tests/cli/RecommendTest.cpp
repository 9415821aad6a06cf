#include <gmock/gmock.h>

#include "support/TabularData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ContainsRegex;

const std::string kRecommend =
    "taskclass = recommend\ncommand = recommend\ndbname = tab.dat\nchaos = 5\nweapon = snipe\n"
    "iscname = tab-all-2d\nalgo = coverpartial\nprunestrategy = pop\nlpcOffset = 1\n";

class RecommendTest : public testing::Test {
protected:
    RecommendTest() { mBench.Write("data/datasets/tab.dat", DependentColumns(100)); }

    /// The output from the last report's first row up to the totals.
    std::string Report(const std::string& settings) const {
        const std::string out = mBench.RunOk(kRecommend + settings).out;
        const size_t start = out.rfind("\n0 : ") + 1;
        return out.substr(start, out.find('\n', out.find("rcmNumCorrect")) - start);
    }

    int NumCorrect(const std::string& settings) const {
        const std::string report = Report(settings);
        return std::stoi(report.substr(report.find('=') + 1));
    }

    Workbench mBench;
};

TEST_F(RecommendTest, CompressionBringsBackMoreThanChance) {
    for (const std::string settings : {"dmgFirst = false\n", "numfolds = 4\n"}) {
        EXPECT_EQ(NumCorrect(settings), 100);
        EXPECT_LT(NumCorrect(settings + "stylee = random\n"), 30);
    }
}

TEST_F(RecommendTest, GivesOneReportWhateverRanEarlier) {
    const std::string intact = Report("dmgFirst = false\nconsider = ctElem\n");
    const std::string damaged = Report("consider = ctElem\n");
    EXPECT_NE(damaged, intact);
    Report("numfolds = 2\n");
    EXPECT_EQ(Report("dmgFirst = false\nconsider = ctElem\n"), intact);
    EXPECT_EQ(Report("consider = ctElem\n"), damaged);
    EXPECT_THAT(mBench.Find("xps/*"), testing::IsEmpty());
}

TEST_F(RecommendTest, CompressesTheRowsThatTheDamageLeft) {
    // Of the four values of each of the hundred rows, one is gone.
    EXPECT_THAT(mBench.RunOk(kRecommend).out, ContainsRegex("\\* Start:\t\t\\([0-9]+a,0u,300,"));
}

TEST_F(RecommendTest, ReportsEveryRow) {
    mBench.Write("data/datasets/tab.dat", "1 (3)\n1 2 (1)\n");
    EXPECT_EQ(Report("weapon = none\nlpcOffset = 0\nallowempty = false\n"),
              "0 : 1 in 0.32 now with 2 in 2.64\n"
              "1 : 1 2 in 2.64 nothing to recommend\n"
              "rcmNumCorrect=0 rcmNumRows=1 totNumMis=0");
    EXPECT_THAT(Report("weapon = none\nallowempty = false\nnumfolds = 2\n"),
                ContainsRegex(R"(: 1 \([12]\) in [0-9.]+ now with 2 \(1\) in )"));
}

TEST_F(RecommendTest, SaysWhyItCannotRun) {
    const std::pair<std::string, std::string> cases[] = {
        {"command = suggest", "MissTH :: Unable to handle task `suggest`"},
        {"weapon = shotgun", "Unknown RecommendableDatabaseDamageTechnique: shotgun\n"},
        {"stylee = best", "StringToRt - Unknown RecommendationTechnique: best\n"},
        {"consider = oneitem", "StringToRp - Unknown RecommendationPossibility: oneitem\n"},
        {"stylee = rndEncSz", "snot yet."},
        {"numfolds = 0", "'numfolds' must be at least 1"},
    };
    for (const auto& [settings, message] : cases) {
        const Outcome outcome = mBench.Run(kRecommend + settings);
        EXPECT_TRUE(outcome.status == 1 && outcome.Printed(message)) << settings << outcome;
    }
}

}  // namespace
}  // namespace kav::test
