// The commands of task class "test".

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

// Gives settings text to a Workbench and compares what the run prints and the files it leaves.
// GoogleTest builds a new fixture for each test, so every test starts from the rows written by the
// constructor.
class TestTaskTest : public testing::Test {
protected:
    TestTaskTest() {
        // Makes 15 rows: items 1 and 2 occur in nine, 5 in seven and 4 in six, while 3 does not
        // occur. The counts expected for tiny.dat rest on these.
        std::string rows = "1 2 5\n";
        for (int i = 0; i < 8; ++i) rows += i < 6 ? "1 2\n4 5\n" : "1 2\n";
        mBench.Write("data/tiny.dat", rows);
    }

    // The settings go last, so a key repeated there replaces the default: `iscname = none-all-9d`
    // names the result file although tiny-all-2d stands before it.
    static std::string Command(const std::string& command, const std::string& settings = {}) {
        return "taskclass = test\ndbname = tiny.dat\niscname = tiny-all-2d\nalgo = coverpartial\n"
               "prunestrategy = pop\ncommand = " +
               command + "\n" + settings;
    }

    Workbench mBench;
};

TEST_F(TestTaskTest, WilboListsThePatternsOfEveryRow) {
    // At a minimum support of 2 the items 4 and 7, found in one row each, drop out, which leaves
    // three patterns numbered 0 to 2. The third row holds none of them, hence its empty line and
    // its zeros.
    mBench.Write("data/tiny.dat", "1 2\n1 2 4\n7\n1\n");
    for (const char* type : {"uint16", "bai32", "bm128"}) {
        mBench.RunOk(Command("wilbo", Format("datatype = %s", type)));
        EXPECT_EQ(mBench.ReadOne("xps/wilbo/*-patterns.txt"), "1 (3)\n1 2 (2)\n2 (2)\n");
        EXPECT_EQ(mBench.ReadOne("xps/wilbo/*-occurences.txt"), "0\t1\t2\n0\t1\t2\n\n0\n");
        EXPECT_EQ(mBench.ReadOne("xps/wilbo/*-matrix.txt"), "1\t1\t1\n1\t1\t1\n0\t0\t0\n1\t0\t0\n");
    }
    // No set can occur nine times in four rows, so the matrix is left with one empty line per row.
    mBench.RunOk(Command("wilbo", "iscname = none-all-9d"));
    EXPECT_EQ(mBench.Read("xps/wilbo/none-all-9d-matrix.txt"), "\n\n\n\n");
}

TEST_F(TestTaskTest, SpillingToChunksChangesNothing) {
    // Its 8191 sets are more than a full memory holds.
    mBench.Write("data/wide.dat",
                 "1 2 3 4 5 6 7 8 9 10 11 12 13\n1 2 3 4 5 6 7 8 9 10 11 12 13\n1\n");
    const std::string wide = "dbname = wide.dat\niscname = wide-all-1d\n";
    for (const auto& [command, result] :
         {std::pair("wilbo", "*-patterns.txt"), std::pair("robust", "*/csr-noct-*")}) {
        // The notice of a second chunk proves that the run did spill; without it the comparison
        // could pass with both runs kept in memory.
        EXPECT_TRUE(mBench.RunOk(Command(command, wide + "maxmemusage = 1")).Printed("chunk #2"));
        const std::string spilled = mBench.ReadOne(result);
        const Workbench roomy;
        roomy.Write("data/wide.dat", mBench.Read("data/wide.dat"));
        roomy.RunOk(Command(command, wide));
        EXPECT_EQ(spilled, roomy.ReadOne(result)) << command;
    }
}

TEST_F(TestTaskTest, RobustLeavesTheElementsOutInAnyCandidateOrder) {
    for (const std::string order : {"d", "r"}) {
        const std::string settings = "iscname = tiny-all-2" + order;
        const std::string head = "ST\t61.36\t6\t0\t0\nCT\t36.44\t1\t2\t2\n";
        mBench.RunOk(Command("robust", settings));
        EXPECT_EQ(mBench.Read("xps/robust/csr-noct-tiny-all-2" + order + "-pop.txt"),
                  head + "CT*\t77.53\t4\t0\t0\n");

        const auto lines = [&](const char* first, const char* second) {
            return head + Format("CT*0\t%s\t1\t1\nCT*1\t%s\t1\t1\n", first, second);
        };
        EXPECT_TRUE(mBench.RunOk(Command("robust", settings + "\ntest = noctelem"))
                        .Printed("elem 1: 36.44 and "));
        // Which element bears number 0 may differ, so the two results are accepted either way
        // round, but not the same one twice.
        EXPECT_THAT(mBench.Read("xps/robust/csr-noctelem-tiny-all-2" + order + "-pop.txt"),
                    testing::AnyOf(lines("63.41\t3", "47.32\t2"), lines("47.32\t2", "63.41\t3")));
    }
}

TEST_F(TestTaskTest, GapsInTheItemNumbersDoNotEndEclatsItems) {
    // Item 3 is missing, yet 4 and 5 must follow. All six rows with 4 also hold 5, hence the
    // bracket after 4.
    EXPECT_THAT(mBench.RunOk(Command("minefis")).out,
                HasSubstr("\n1 : 1 (9) [2 ]\n1 : 2 (9) []\n1 : 4 (6) [5 ]\n1 : 5 (7) []\n"));
    EXPECT_THAT(mBench.RunOk(Command("minemfis")).out,
                HasSubstr("\n1 : 1 (9) []\n1 : 2 (9) []\n\n"));
}

// The narrowest thresholds that are taken print what lies within them. Whether anything does
// depends on the data: where nothing does, the run says so, and that is no failure.
TEST_F(TestTaskTest, EclatSaysSoWhenItFindsNoSet) {
    // Items 0 and 1 occur in four rows each and 2 in two; the pair 0 1 occurs in three rows, the
    // other pairs in one.
    mBench.Write("data/pairs.dat", "0 1\n0 1\n0 1\n0 2\n1 2\n");
    mBench.Write("data/rare.dat", "0\n1\n1\n");
    const std::string none = " * Found no set within the thresholds.";
    const std::string pairs = "dbname = pairs.dat\n";
    const struct {
        std::string command, settings, printed;
    } cases[] = {
        {"minefis", pairs + "minsup = 4\nmaxsup = 5", "\n1 : 0 (4) []\n1 : 1 (4) []\n"},
        {"minefis", pairs + "minsup = 2\nmaxsup = 4\nminlen = 2", "\n2 : 0 1 (3) []\n"},
        {"minemfis", pairs + "minsup = 2\nmaxsup = 4\nminlen = 2", "\n2 : 0 1 (3) []\n"},
        {"minefis", pairs + "minsup = 3\nmaxsup = 5\nminlen = 2", none},
        {"minemfis", pairs + "minsup = 3\nmaxsup = 5\nminlen = 2", none},
        // The rare first item ends the items, before the one that would be frequent.
        {"minefis", "dbname = rare.dat", none},
        {"minemfis", "dbname = rare.dat", none},
    };
    for (const auto& [command, settings, printed] : cases) {
        const Outcome outcome = mBench.RunOk(Command(command, settings));
        EXPECT_THAT(outcome.out, HasSubstr(printed)) << command << '\n' << settings;
        // Checks both ways: the notice must also be absent where a set is expected.
        EXPECT_EQ(outcome.Printed(none), printed == none) << command << '\n' << settings;
    }
}

TEST_F(TestTaskTest, TheSmallCommandsSayWhatTheyDid) {
    // Six sets occur at least twice in tiny.dat: 1, 2, 4, 5, 1 2 and 4 5.
    EXPECT_THAT(mBench.RunOk(Command("dealer", "verbosity = 0")).out,
                testing::AllOf(HasSubstr("run #90\nJust mined 6 patterns for you\n"),
                               Not(HasSubstr("#91"))));
    EXPECT_TRUE(mBench.RunOk(Command("minedwisk")).Printed("nothing to run"));
    // Command names are case-sensitive. This one is refused, so it goes through Run and not RunOk.
    EXPECT_TRUE(mBench.Run(Command("Wilbo")).Printed("HandleTask: Unable to handle task `Wilbo`"));
}

}  // namespace
}  // namespace kav::test
