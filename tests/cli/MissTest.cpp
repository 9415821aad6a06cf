/*
 * Runs the miss task on small tables in which some values are removed, and checks how well the
 * methods put them back. The fixture writes a table with dependent columns, and most tests append
 * their settings to one shared configuration, where a later line wins. Scores clears the
 * experiment directory, runs the task and returns the table of scores as text, so two runs can be
 * compared exactly. The export tests work in two steps: the damaged data is written first, and an
 * answer made from it is then handed back to be scored.
 */
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>

#include "support/TabularData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::MatchesRegex;
using testing::StartsWith;

// The order of the methods is the order of the columns in the table of scores, which the first
// test reads by position.
const std::string kMiss =
    "taskclass = miss\ncommand = miss\ndbname = tab.dat\nchaos = 5\nweapon = snipe\n"
    "iscname = tab-all-5d\nfoldiscname = tab-all-2d\nalgo = coverpartial\nprunestrategy = pop\n"
    "method = encodedlength, mostfrequentitem, random, dwiskcompletion, dwiskminimisation\n";

class MissTest : public testing::Test {
protected:
    MissTest() { mBench.Write("data/datasets/tab.dat", DependentColumns(300)); }

    /// The table of scores of a run in an empty experiment directory.
    std::string Scores(const std::string& settings) const {
        // FindOne needs a single match, and a run directory is named after its time, so the tables
        // of earlier runs have to go first.
        std::filesystem::remove_all(mBench.Path("xps"));
        mBench.RunOk(kMiss + settings);
        const std::string name = mBench.FindOne("xps/*.txt");
        EXPECT_THAT(name, MatchesRegex("xps/tab.dat[0-9]{14}/estOutfile.txt"));
        return mBench.Read(name);
    }

    Workbench mBench;
};

TEST_F(MissTest, CompressionBeatsFrequencyWhichBeatsChance) {
    for (const std::string settings :
         {"weapon = shotgun\n", "numfolds = 3\nlpcOffset = 1\nnumReps = 2\n"}) {
        const std::string scores = Scores(settings);
        double encoded = 0, frequent = 0, random = 0, drawn = 0, minimised = 0;
        // Encoded length, most frequent item, random, completion and minimisation, as listed in
        // kMiss.
        std::istringstream(scores) >> encoded >> frequent >> random >> drawn >> minimised;
        EXPECT_GT(std::min({encoded, drawn, minimised}), frequent) << scores;
        EXPECT_GT(frequent, random) << scores;
        // Mining in memory must not change a single character, so even the random method has to
        // draw the same values again.
        EXPECT_EQ(Scores(settings + "internalmineto = memory\n"), scores);
    }
}

// A perfect estimate moves no support, provided that the sets were counted in the right data.
TEST_F(MissTest, WatchesTheSupportsOfTheIntactDatabaseOrFold) {
    const std::string settings =
        "weapon = guts\ngutstargets = 1\nmethod = mostfrequentitem\neps = 0, 1\n";
    // A count in brackets after each row must leave the scores as they are.
    for (const std::string lineEnd : {"\n", " (3)\n"}) {
        mBench.Write("data/datasets/tab.dat", DependentColumns(300, lineEnd));
        EXPECT_EQ(Scores(settings), "\t100.00\n0\t0.000\n1\t0.000\n");
        // The pattern fits .isc and .bisc alike, so this also says that no second collection was
        // kept.
        EXPECT_THAT(mBench.FindOne("xps/*isc"), EndsWith("/tab-all-5d.isc"));
        EXPECT_EQ(Scores(settings + "numfolds = 4\n"), "\t100.00\n0\t1.000\n1\t0.000\n");
        // After a run with folds the table of scores is the only file left; the collections of the
        // folds are gone.
        EXPECT_EQ(mBench.Find("xps/*").size(), 1u);
    }
    EXPECT_TRUE(
        mBench.RunOk(kMiss + settings)
            .Printed("1-CV MVE-Accuracy: 100.00 (e,d) (0,0.00) (1,0.00) (mostfrequentitem)\n"));
}

// The table of the damaged data starts as that of a database of the rows that are left would.
TEST_F(MissTest, CompressesTheRowsThatTheDamageLeft) {
    std::istringstream rows(DependentColumns(300));
    std::string left;
    for (std::string row; std::getline(rows, row);) {
        // Does by hand what guts does with target 1: a row that starts with "1 " loses those two
        // characters, and other rows stay whole. A row starting with 11 is not touched, thanks to
        // the space.
        left += (row.starts_with("1 ") ? row.substr(2) : row) + "\n";
    }
    mBench.Write("data/datasets/left.dat", left);
    const auto start = [](const Outcome& outcome) {
        const size_t line = outcome.out.find(" * Start:");
        // Returns the whole output in place of the line, so that a failed comparison shows what
        // the run said.
        if (line == std::string::npos) return "no Start line: " + outcome.out;
        return outcome.out.substr(line, outcome.out.find('\n', line) - line);
    };
    const Outcome damaged =
        mBench.RunOk(kMiss + "weapon = guts\ngutstargets = 1\nmethod = mostfrequentitem\n");
    const Outcome alone = mBench.RunOk(
        "taskclass = main\ncommand = compress\ndbname = left.dat\niscname = left-all-5d\n"
        "algo = coverpartial\nprunestrategy = pop\n");
    EXPECT_EQ(start(damaged), start(alone));
}

TEST_F(MissTest, AFoldThatLosesNothingDoesNotLowerTheAverage) {
    mBench.Write("data/datasets/tab.dat", "1 3\n1 3\n2 4\n2 4\n");
    // Item 1 stands in two of the four rows, so some folds have nothing to lose. The second value
    // asks for far more folds than rows and exceeds a signed 32-bit integer, though not an
    // unsigned one.
    for (const std::string folds : {"numfolds = 3\n", "numfolds = 4000000000\n"}) {
        EXPECT_THAT(Scores(folds + "weapon = guts\ngutstargets = 1\nmethod = mostfrequentitem\n"),
                    StartsWith("\t100.00\n"));
    }
}

TEST_F(MissTest, ExportsBothFormats) {
    mBench.Write("data/datasets/tab.dat", "1 3 5\n2 4 5\n2 3 6\n");
    for (const std::string command : {"damnml", "damnqel"}) {
        mBench.RunOk(kMiss + "weapon = guts\ngutstargets = 1,6\ncommand = " + command);
    }
    // Target 1 empties the first column of row one, and target 6 the last column of row three. The
    // names file still lists 1 and 6 among the values of their columns.
    EXPECT_EQ(mBench.Read("xps/tab.dat-dmg.mldata"), "NaN 3 5\n2 4 5\n2 3 NaN\n");
    EXPECT_EQ(mBench.Read("xps/tab.dat-dmg.data"), "(? 3 5)\n(2 4 5)\n(2 3 ?)\n");
    EXPECT_EQ(mBench.Read("xps/tab.dat-dmg.names"),
              "(var 'COL0 '(1 2))\n\n(var 'COL1 '(3 4))\n\n(var 'COL2 '(5 6))\n\n");
}

TEST_F(MissTest, APerfectAnswerToAnExportScoresOne) {
    // Both answers say that a value ends in the same digit as the others of its row.
    mBench.RunOk(kMiss + "command = damnml");
    std::istringstream matrix(mBench.Read("xps/tab.dat-dmg.mldata"));
    std::string probabilities;
    for (std::string line; std::getline(matrix, line);) {
        // Reads the kind from a value that is still there: the last character, or the first if the
        // last column is missing. "NaN 12 22" ends in 2 and yields "0 1 0".
        const char kind = line.ends_with("NaN") ? line.front() : line.back();
        probabilities += Format("%d %d %d\n", kind == '1', kind == '2', kind == '3');
    }
    mBench.Write("xps/miss/tab.dat-probs.txt", probabilities);
    const std::string followsFirst = "1 0  ((1) 1 0 0) ((2) 0 1 0) ((3) 0 0 1)\n";
    // The first line is keyed by 11 to 13 and the others by 1 to 3; in both, the last digit of the
    // key gives the place of the 1.
    mBench.Write("xps/miss/net.nw", "1 1  ((11) 1 0 0) ((12) 0 1 0) ((13) 0 0 1)\n" + followsFirst +
                                        followsFirst + followsFirst);

    for (const std::string guess : {"guess = 0\n", "guess = 1\n"}) {
        const Outcome matlab = mBench.RunOk(kMiss + guess + "command = accrml");
        EXPECT_TRUE(matlab.Printed("1.000000 (3,0.00)\n")) << matlab;
        const Outcome network = mBench.RunOk(kMiss + guess + "command = accrqel\nnwname = net");
        EXPECT_TRUE(network.Printed("1.000000\n")) << network;
    }
}

TEST_F(MissTest, SaysWhyItCannotRun) {
    mBench.Write("data/datasets/ragged.dat", "1 2\n3\n");
    // Writing a file below this path turns the path into a directory, so damnml cannot create its
    // export there.
    mBench.Write("xps/tab.dat-dmg.mldata/is-in-the-way", "");
    const std::pair<std::string, std::string> cases[] = {
        {"command = hit", "MissTH :: Unable to handle task `hit`"},
        {"dbname = ragged.dat", "approach requires a column definition."},
        {"method = random, best", "StringToEMVt - Unknown EstimationTechnique: best\n"},
        {"eps = 1,,2", "'eps' must be a list without empty entries"},
        {"numfolds = 0", "'numfolds' must be at least 1"},
        {"numReps = 0", "'numReps' must be at least 1"},
        {"dmgwhen = none", "needs a code table"},
        {"numshots = 10", "removing more than 100% data is impossible"},
        {"numshots = 10\nnumfolds = 2", "removing more than 100% data is impossible"},
        {"command = damnml", "Could not export"},
        {"command = accrml", "probs file not present"},
        {"command = accrqel\nnwname = none", "network file not present"},
    };
    for (const auto& [settings, message] : cases) {
        const Outcome outcome = mBench.Run(kMiss + settings);
        EXPECT_TRUE(outcome.status == 1 && outcome.Printed(message)) << settings << outcome;
        // Some are refused only once the database is read, but none leaves a run directory.
        std::vector<std::string> made;
        // Looks at the directory entries themselves, since an empty run directory holds no file by
        // which it could be found.
        for (const auto& entry : std::filesystem::directory_iterator(mBench.Path("xps"))) {
            made.push_back(entry.path().filename());
        }
        EXPECT_THAT(made, Not(Contains(MatchesRegex("tab.dat[0-9]{14}")))) << settings;
    }
}

}  // namespace
}  // namespace kav::test
