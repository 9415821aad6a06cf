// The commands of task class "main" other than "compress".

#include <filesystem>

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

// GoogleTest builds a new fixture for each test, so a test starts from a freshly written
// data/tiny.dat and cannot lean on files that another test made.
class MainTaskTest : public testing::Test {
protected:
    // Its best table is {1, 2}, used six times, with {4} used twice.
    MainTaskTest() { mBench.Write("data/tiny.dat", "1 2\n1 2\n1 2\n1 2\n1 2\n1 2 4\n4\n"); }

    // The caller's settings come last, and tests rely on the later line winning: dbname =
    // data/tiny.dat replaces tiny.dat, and algo = coverpartail replaces coverpartial.
    static std::string Command(const std::string& command, const std::string& settings = {}) {
        return "taskclass = main\ndbname = tiny.dat\niscname = tiny-all-1d\nalgo = coverpartial\n"
               "command = " +
               command + "\n" + settings;
    }

    Workbench mBench;
};

TEST_F(MainTaskTest, AnalysedbWritesBesideTheDatabase) {
    const Outcome outcome = mBench.RunOk(Command("analysedb"));
    EXPECT_THAT(mBench.Read("data/tiny.dat.analysis.txt"), Not(IsEmpty()));
    EXPECT_THAT(outcome.out, HasSubstr("\n * Check results in:\tdata/\n"));
}

TEST_F(MainTaskTest, NamesWhereACommandThatWritesOutsideItsDirectoryPutItsResults) {
    // The order of the cases matters. They share one bench, and getcodelens reads the data/tiny.ct
    // that getlastct wrote just before it; without that table it exits with 1.
    const std::pair<std::string, std::string> cases[] = {
        {Command("createdepdb", "dbname = data/tiny.dat\nitemset = 4"), "data/"},
        {Command("getlastct"), "data/"},
        {Command("getcodelens", "dsDir = data/\ndb1 = tiny.dat\nct1 = tiny"), "data/"},
        {Command("compressD"), "bin/"},
    };
    for (const auto& [settings, directory] : cases) {
        EXPECT_THAT(mBench.RunOk(settings).out,
                    HasSubstr("\n * Check results in:\t" + directory + "\n"))
            << settings;
    }
}

TEST_F(MainTaskTest, HistogramListsSupportsDownwardsAndLengthsUpwards) {
    mBench.RunOk(Command("histogram"));
    // Support, number of sets, running total. Items 1 and 2 and the set {1, 2} have support 6,
    // item 4 has 2, and the three sets that join 4 to 1, to 2 or to both occur once, so the totals
    // run 3, 4, 7.
    EXPECT_THAT(mBench.Read("xps/histogram/tiny.dat.supp_histogram-all-1d.txt"),
                StartsWith("6\t3\t3\n2\t1\t4\n1\t3\t7\n * Time:\t\tMining the database took "));

    mBench.RunOk(Command("histogram", "minesetlengths = true\nwhereHistogram = store"));
    // The same seven sets by length: three single items, three pairs and one triple, with the
    // running total last again.
    EXPECT_THAT(mBench.Read("data/datasets/tiny.dat.setlen_histogram-all-1d.txt"),
                StartsWith("1\t3\t3\n2\t3\t6\n3\t1\t7\n * Time:"));
}

TEST_F(MainTaskTest, CreatedepdbTakesTheItemsInAnyOrderAndSpacing) {
    mBench.RunOk(Command("createdepdb", "dbname = data/tiny.dat\nitemset = 4  1"));
    EXPECT_THAT(mBench.Read("data/tiny.dat-dep.db"), testing::EndsWith("2: 1 2\n1: 2\n1: 4\n"));
    EXPECT_EQ(mBench.Run(Command("createdepdb", "dbname = data/tiny.dat\nitemset = 1 x")).status,
              1);
}

TEST_F(MainTaskTest, GetlastctTakesAnAbsoluteDatabasePathAsItStands) {
    for (const std::string& dataDir : {std::string(), "datadir = " + mBench.Path("data/")}) {
        SCOPED_TRACE(dataDir);
        // Without this the second turn could pass on the table that the first one left behind.
        std::filesystem::remove(mBench.Path("data/tiny.ct"));
        // The line break inside the path ends the dbname line, so that a datadir setting starts on
        // a line of its own.
        mBench.RunOk(Command("getlastct", "dbname = " + mBench.Path("data/tiny.dat\n") + dataDir));
        EXPECT_THAT(mBench.Read("data/tiny.ct"), StartsWith("kavct-1.0\n"));
    }
}

TEST_F(MainTaskTest, CompressDWritesTheEncodedSizeAlone) {
    mBench.RunOk(Command("compressD"));
    // The logarithm is to base 2, which gives 2.490225 + 4. The 8 is the sum of the two usages, 6
    // and 2.
    EXPECT_EQ(mBench.Read("bin/dbencodedsize.txt"), "6.490225\n");  // 6 log(8/6) + 2 log(8/2)
    EXPECT_THAT(mBench.Find("xps/*"), IsEmpty());
}

TEST_F(MainTaskTest, GetcodelensEncodesWithTheTableOfGetlastct) {
    const std::string getCodeLens =
        Command("getcodelens", "dsDir = data/\ndb1 = tiny.dat\nct1 = tiny");
    // This has to run before getlastct, while there is no table yet.
    const Outcome tooEarly = mBench.Run(getCodeLens);
    EXPECT_EQ(tooEarly.status, 1);
    EXPECT_THAT(tooEarly.out, HasSubstr("data/tiny.ct"));

    mBench.RunOk(Command("getlastct"));
    EXPECT_THAT(mBench.Read("data/tiny.ct"), StartsWith("kavct-1.0\n1 5 2 0\n1 2 (6,6)"));

    // With one more use for each of the six codes, the two that matter have 7 and 3 of 14.
    mBench.RunOk(getCodeLens);
    // One length per row of the database. A row {1, 2} costs log2(14/7) = 1, the row {4} costs
    // log2(14/3) = 2.222392, and {1, 2, 4} needs both codes, hence 3.222392. The other four codes
    // have no use but the added one: 7 + 3 + 4 = 14.
    EXPECT_EQ(mBench.Read("data/codelens_tiny.dat_tiny.txt"),
              "1.000000\n1.000000\n1.000000\n1.000000\n1.000000\n3.222392\n2.222392\n");
}

TEST_F(MainTaskTest, SwprndMinesEveryCopyInPrivateAndOverwritesNoReport) {
    // The decoy bears the name of the collection that is mined, in the task's own directory. A run
    // that shared its files there would read it, fail on it or replace it.
    const std::string decoy = "xps/swprnd/tiny-all-1d.bisc";
    mBench.Write(decoy, "neither read nor replaced");
    for (int run = 0; run < 2; ++run) mBench.RunOk(Command("swprnd", "numexps = 3\nprcSwaps = 50"));

    EXPECT_EQ(mBench.Read(decoy), "neither read nor replaced");
    const auto reports = mBench.Find("xps/swprnd/swprnd-3x-50s-tiny-all-1d-*.csv");
    ASSERT_EQ(reports.size(), 2u);
    // The star also matches across directories: the decoy and the two reports are all that is
    // left, so no swapped copy or mined collection stays behind.
    EXPECT_EQ(mBench.Find("xps/*").size(), 3u);
    EXPECT_THAT(mBench.Read(reports[0]), MatchesRegex("(0;[0-9]\\.[0-9]{2}(;[0-9]+){8}\n){3}"));

    const Outcome negative = mBench.Run(Command("swprnd", "numexps = 3\nprcSwaps = -1"));
    EXPECT_EQ(negative.status, 1);
    // The database banner serves as the sign that reading has begun; a negative share must be
    // refused before that.
    EXPECT_FALSE(negative.Printed("** Database ::")) << negative;
}

TEST_F(MainTaskTest, SwprndCompressesTheDatabaseItselfForAShareOfNoSwaps) {
    // The total, the last figure but the seconds, of every copy is that of a plain compression.
    const std::string result = ResultOf(mBench.RunOk(Command("compress", "prunestrategy = pop")));
    // Takes what follows the last comma, less the closing character. For a result "(a,42)" of 6
    // characters with that comma at index 2, it takes 6 - 2 - 2 = 2 characters from index 3, "42".
    const std::string total =
        result.substr(result.rfind(',') + 1, result.size() - 2 - result.rfind(','));
    for (const std::string zero : {"0", "0.0", "-0", "0e3"}) {
        SCOPED_TRACE(zero);
        // The report names differ from run to run, so an older report would add to the count below
        // instead of being overwritten.
        std::filesystem::remove_all(mBench.Path("xps/swprnd"));
        mBench.RunOk(Command("swprnd", "prunestrategy = pop\nnumexps = 2\nprcSwaps = " + zero));
        const auto reports = mBench.Find("xps/swprnd/*.csv");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_THAT(mBench.Read(reports[0]),
                    MatchesRegex("(0;[0-9.;]+;" + total + ";[0-9]+\n){2}"));
    }
}

TEST_F(MainTaskTest, ACommandThatMakesATableRefusesABadSettingBeforeItReadsTheDatabase) {
    const std::pair<std::string, std::string> cases[] = {
        {"algo = coverpartail", "KavMain::CreateCodeTable - Unknown algorithm: coverpartail"},
        {"prunestrategy = prx", "Unknown Pruning Strategy: prx"},
        {"prunestrategy = pre", "GetPrePruneList - Not implemented."},
        {"numthreads = 2\nalgo = coverpartial-basic", "CodeTable - This code table does not"},
    };
    for (const char* command : {"compressD", "getlastct", "swprnd"}) {
        for (const auto& [setting, message] : cases) {
            SCOPED_TRACE(Format("%s: %s", command, setting));
            const Outcome outcome =
                mBench.Run(Command(command, "numexps = 1\nprcSwaps = 10\n" + setting));
            EXPECT_EQ(outcome.status, 1) << outcome;
            EXPECT_THAT(outcome.out, HasSubstr(message));
            // The bad setting has to be found while the run is set up, not after a long read of
            // the data.
            EXPECT_FALSE(outcome.Printed("** Database ::")) << outcome;
        }
    }
}

TEST_F(MainTaskTest, ACommandThatMinesByNameRefusesANameItCannotMineBeforeItReadsTheDatabase) {
    for (const char* command : {"compressD", "getlastct", "histogram", "swprnd"}) {
        // An unknown order, an unknown pattern type, and a support spoilt by a second dash.
        for (const char* name : {"tiny-all-1w", "tiny-foo-1d", "tiny-all--1d"}) {
            SCOPED_TRACE(Format("%s: %s", command, name));
            const Outcome outcome =
                mBench.Run(Command(command, Format("numexps = 1\nprcSwaps = 10\niscname = %s\n"
                                                   "prunestrategy = pop",
                                                   name)));
            EXPECT_EQ(outcome.status, 1) << outcome;
            EXPECT_FALSE(outcome.Printed("** Database ::")) << outcome;
        }
    }
}

}  // namespace
}  // namespace kav::test
