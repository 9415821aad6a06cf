#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>

#include "support/SampleData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

const std::string kTask =
    "taskclass = datatrans\ncommand = convertdb\ndbname = a\ndbinencoding = fimi\n"
    "dboutencoding = kav\n";

class RunningTasks : public testing::Test {
protected:
    RunningTasks() {
        for (const std::string name : {"a", "b", "c"}) {
            bench.Write("data/datasets/" + name + ".dat", "0 1\n1 2\n");
        }
    }

    std::vector<std::string> Converted() const { return bench.Find("data/datasets/?.db"); }

    const Workbench bench;
};

TEST_F(RunningTasks, FramesATaskWithAHeaderAndLogRecords) {
    const Outcome outcome =
        bench.RunOk(kTask + "verbosity = 1\ntakeiteasy = 1\nnumthreads = 4\nmaxmemusage = 100");
    EXPECT_THAT(outcome.out, HasSubstr(" * Verbosity:\t\t1\n * Max Mem Usage:\t100mb\n"
                                       " * Priority:\t\tLow\n * Threaded:\t\tusing 4 threads\n\n"));
    // The result lies beside the database, and not in the working directory.
    EXPECT_THAT(outcome.out, HasSubstr("\n * Check results in:\tdata/datasets/\n\n"
                                       "Task `datatrans`, command `convertdb` finished."));
    EXPECT_THAT(
        bench.Read("bin/_kav.log"),
        ContainsRegex("^\\[[0-9]+\\] -- [0-9/: ]{19} \\* Initiating \\(datatrans,convertdb\\)\n"
                      ".* Finished .*\n\t{6}This took about [0-9]+ seconds, "
                      "peak mem usage: [0-9]+\\.[0-9]{2} Mb\n$"));
}

TEST_F(RunningTasks, CanBeSilentAndLeaveNoLog) {
    const Outcome outcome = bench.RunOk(kTask + "verbosity = 0\nlogstuff = 0");
    EXPECT_THAT(outcome.out, Not(ContainsRegex("Verbosity|Priority|Check results|finished")));
    EXPECT_THAT(bench.Find("*.log"), IsEmpty());
}

TEST_F(RunningTasks, AFailureEndsItsFileButNotTheBatch) {
    bench.Write("one.conf", kTask + "dbname = [a|missing|b]");
    bench.Write("two.conf", kTask + "command = nonsense");
    bench.Write("three.conf", kTask + "dbname = c");
    bench.Write("all.batch", "one\ntwo\nthree\n");
    const Outcome outcome = bench.RunProgram({"all.batch"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(Converted(), ElementsAre("data/datasets/a.db", "data/datasets/c.db"));
    EXPECT_THAT(outcome.out, HasSubstr(" ! DataTransformTH :: Unable to handle task `nonsense`\n"));
    EXPECT_THAT(outcome.err, HasSubstr("command = nonsense; allowed: convertdb, "));
}

// A task that works in a directory of its own makes it only for a command that it knows.
TEST_F(RunningTasks, AnUnknownCommandMakesNoDirectory) {
    const std::pair<std::string, std::string> cases[] = {
        {"main\ncommand = compres", "MainTH :: Unable to handle task `compres`"},
        {"main\ncommand = ../outside", "MainTH :: Unable to handle task `../outside`"},
        {"test\ncommand = ../outside", "HandleTask: Unable to handle task `../outside`"},
        {"mine\ncommand = rare", "HandleTask - Unable to handle task `rare`"},
        {"compress_ng\ncommand = compres", "HandleTask - Unable to handle task `compres`"},
        {"verudoze\ncommand = compress", "HandleTask - Unable to handle task `compress`"},
    };
    for (const auto& [settings, message] : cases) {
        const Outcome outcome = bench.Run("dbname = a\ntaskclass = " + settings);
        EXPECT_TRUE(outcome.status == 1 && outcome.Printed(message)) << settings << outcome;
        EXPECT_TRUE(std::filesystem::is_empty(bench.Path("xps"))) << settings;
        EXPECT_FALSE(std::filesystem::exists(bench.Path("outside"))) << settings;
    }
}

// Every task reads a number by one rule, and refuses one that is not written as a number, or that
// is one it cannot take, before it reads the database.
TEST_F(RunningTasks, RefusesANumberThatIsNotWrittenAsOneBeforeReadingTheDatabase) {
    const std::string sample = "taskclass = datatrans\ncommand = sample\ndbname = a\n";
    const std::string merge =
        "taskclass = datatrans\ncommand = mergechunks\niscname = a-all-1d\niscOutExt = isc\n";
    const std::string dep =
        "taskclass = main\ncommand = createdepdb\ndbname = data/datasets/a.dat\n";
    const std::string miss =
        "taskclass = miss\ndbname = a\nweapon = snipe\niscname = a-all-1d\n"
        "algo = coverpartial\nprunestrategy = pop\nmethod = random\n";
    const std::string count = "needs a number within its range (0 to 4294967295), but is ";
    const std::string range = "needs a number within its range ";
    const std::pair<std::string, std::string> cases[] = {
        {miss + "command = miss\nnumshots = 1_0", "'numshots' " + count + "'1_0'."},
        {miss + "command = miss\nchaos = 1_0", "'chaos' " + count + "'1_0'."},
        {miss + "command = damnml\nnumshots = 2x", "'numshots' " + count + "'2x'."},
        {miss + "command = damnqel\nweapon = guts\ngutstargets = 1,2_0", "'gutstargets' "},
        {miss + "command = accrml\neps = 1_0", "'eps' " + count + "'1_0'."},
        {"taskclass = test\ncommand = minefis\ndbname = a\nminsup = 1_0",
         "'minsup' " + count + "'1_0'."},
        {"taskclass = dissim\ncommand = innerdbdists\ndbname = a\nctdir = run\nnumtimes = 1_0",
         "'numtimes' " + range + "(1 to 4294967295), but is '1_0'."},
        {sample + "sampleRate = 0_5", "'sampleRate' " + range + "(0 to 1), but is '0_5'."},
        {sample + "sampleRate = 1/2", "'sampleRate' " + range + "(0 to 1), but is '1/2'."},
        {kTask + "dbcntmultiplier = 1_0", "'dbcntmultiplier' " + range + "(1 to 4294967295)"},
        {kTask + "dbcntmultiplier = 0", "(1 to 4294967295), but is '0'."},
        {kTask + "dboutremovefrequentitems = -1",
         "'dboutremovefrequentitems' " + range + "(0 to 1)"},
        {kTask + "dboutremovefrequentitems = 2", "(0 to 1), but is '2'."},
        {kTask + "dboutremovetranslongerthan = 10k", "'10k'. Write the number alone, without 'k'."},
        {kTask + "dboutremoveitems = 1 0;3", "convertdb -- '0;3' is not a number that fits."},
        {kTask + "dbOutSelectColumns = 1,2_0", "convertdb -- '2_0' is not a number that fits."},
        {kTask + "dbouttranspose = maybe", "Setting 'dbouttranspose' takes yes or no"},
        {merge + "numchunks = 1_0", "'numchunks' " + range + "(1 to 4294967295), but is '1_0'."},
        {merge + "numchunks = 0", "'numchunks' " + range + "(1 to 4294967295), but is '0'."},
        {dep + "itemset = 0;3",
         "'itemset' takes items (0 to 65535) separated by blanks, but holds '0;3'."},
        {dep + "itemset = 4 0_3", "'itemset' takes items (0 to 65535) separated by blanks"},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(settings);
        bench.ExpectRefusedBeforeReading(settings, message);
    }
    EXPECT_THAT(Converted(), IsEmpty());
    // A setting of every task is refused before anything is made, the log of commands too.
    for (const std::string setting :
         {"verbosity = 256", "maxmemusage = -5", "maxmemusage = 512mb", "numthreads = 1_0"}) {
        const Workbench fresh;
        const Outcome outcome = fresh.Run(kTask + setting);
        EXPECT_TRUE(outcome.status == 1 && outcome.Printed("but is '")) << setting << outcome;
        EXPECT_THAT(fresh.Find("xps/*"), IsEmpty()) << setting;
        EXPECT_THAT(fresh.Find("bin/_kav.log"), IsEmpty()) << setting;
    }
}

// What the settings alone show to be wrong, a relation between two of them included, is refused
// before any database or collection is read, with the key and its value named.
TEST_F(RunningTasks, RefusesWhatTheSettingsAloneShowBeforeReadingAnyData) {
    const std::string datatrans = "taskclass = datatrans\ndbname = a\n";
    const std::string convertIsc = datatrans +
                                   "command = convertisc\ninIscName = a-all-1d\ninIscType = isc\n"
                                   "outIscName = out\noutIscType = isc\noutiscorder = d\n";
    const std::string switches = "translate = no\nzaporiginal = no\n";
    const std::string test = "taskclass = test\ndbname = a\n";
    const std::string table = "iscname = a-all-1d\nalgo = coverpartial\nprunestrategy = pop\n";
    const std::string miss = "taskclass = miss\ndbname = a\nweapon = snipe\nchaos = 1\n";
    const std::string resampling = "taskclass = dissim\ndbname = a\nctdir = run\nnumtimes = 0\n";
    const std::string recommend =
        "taskclass = recommend\ncommand = recommend\ndbname = a\n"
        "weapon = none\nalgo = coverpartial\n";
    const std::string parts = "isctype = all\niscminsup = 1\niscorder = d\n";
    const std::string count = "needs a number within its range (0 to 4294967295), but is ";
    const std::string yesNo = "takes yes or no, but is 'maybe'.";
    bench.Write("data/candidates/a-all-1d.isc", "");
    const struct {
        std::string settings, message, context;
    } cases[] = {
        {datatrans + "command = sample\nsampleRate = 0.5\nchaos = 1_0",
         "'chaos' " + count + "'1_0'.", "chaos = 1_0"},
        {datatrans + "command = sample\nsampleRate = 0.5\nchaos = maybe", "'chaos' " + count},
        {datatrans + "command = split\nnumParts = 2\nchaos = 1_0", "'chaos' " + count},
        {convertIsc + "translate = maybe\nzaporiginal = no", "Setting 'translate' " + yesNo,
         "translate = maybe"},
        {convertIsc + "translate = no\nzaporiginal = maybe", "Setting 'zaporiginal' " + yesNo},
        {convertIsc + switches + "inIscName = none", "ConvertISC - Ey, whut?",
         "there is no file data/candidates/none.isc"},
        {kTask + "dbOutSelectColumns = 1,1", "convertdb -- Cannot select column 1.",
         "dbOutSelectColumns = 1,1; takes each column, from 1, once"},
        {kTask + "dbOutSelectColumns = 2,0", "convertdb -- Cannot select column 0."},
        {test + "command = robust\niscifmined = bogus\n" + table, "Unknown iscifmined: bogus",
         "iscifmined = bogus; allowed: keep, store, zap"},
        {test + "command = wilbo\niscname = a-all-1w", "collection name a-all-1w: w"},
        {test + "command = dealer\niscname = a-all-1w", "collection name a-all-1w: w"},
        {test + "command = minefis\nminsup = 5\nmaxsup = 5", "'maxsup' must be above minsup (5)",
         "maxsup = 5"},
        {test + "command = minemfis\nmaxsup = 1", "'maxsup' must be above minsup (2)"},
        {test + "command = minefis\nminlen = 3\nmaxlen = 2", "'maxlen' must be at least minlen (3)",
         "maxlen = 2"},
        {test + "command = minemfis\nmaxlen = 0", "'maxlen' must be at least minlen (1)"},
        {test + "command = minefis\nminsup = 5\nmaxsup = 6\nminlen = 2",
         "'maxsup' must be above minsup + 1 (6) with minlen 2", "maxsup = 6"},
        {test + "command = minemfis\nmaxsup = 3\nminlen = 3", "above minsup + 1 (3) with minlen 3"},
        {recommend + "iscname = a-all-1d\nstylee = weightedEncSz", "snot yet.",
         "stylee = weightedEncSz; rndEncSz and weightedEncSz are not available"},
        {recommend + "iscname = a-all-1d\nstylee = rndEncSz\nnumfolds = 2", "snot yet."},
        {recommend + parts + "dmgFirst = no", "Required key 'iscname' not found",
         "iscname is missing"},
        {recommend + parts + "dmgFirst = no\niscname =", "Not an ItemSetCollection name"},
        {miss + "command = accrml\niscname = a-all-1w", "collection name a-all-1w: w"},
        {"taskclass = main\ncommand = compress\n" + table + "iscname = a-all-1d.fi",
         "A collection to be mined is not named as another file.",
         "iscname = a-all-1d.fi; to be mined, a collection name ends in .isc, .bisc or no "
         "extension, once"},
        {miss + "command = accrqel", "Required key 'nwname' not found", "nwname is missing"},
        {resampling + "command = innerdbdists",
         "'numtimes' needs a number within its range (1 to 4294967295), but is '0'.",
         "numtimes = 0"},
        {resampling + "command = innerdbdiststofull", "(1 to 4294967295), but is '0'."},
    };
    for (const auto& [settings, message, context] : cases) {
        SCOPED_TRACE(settings);
        EXPECT_THAT(bench.ExpectRefusedBeforeReading(settings, message).err, HasSubstr(context));
    }
    EXPECT_THAT(Converted(), IsEmpty());
    EXPECT_THAT(bench.Find("data/candidates/*"), ElementsAre("data/candidates/a-all-1d.isc"));
}

// Every task works in the experiment directory or in one below it, so that these are made before
// anything else is tried; one that cannot be made ends the run, naming it and the reason.
TEST_F(RunningTasks, NamesTheDirectoryToWorkInThatCannotBeMade) {
    bench.Write("file", "");
    bench.Write("xps/minefis", "");
    bench.Write("xps/recom", "");
    const std::string mine = "taskclass = test\ncommand = minefis\ndbname = a\n";
    const struct {
        std::string settings, message, err;
    } cases[] = {
        {mine + "expdir = file/xps/", "Could not create the experiment directory.",
         "kavorvex: file/xps/: Not a directory\n"},
        {mine, "Could not create the working directory.", "kavorvex: xps/minefis/: File exists\n"},
        {"taskclass = recommend\ncommand = recommend\ndbname = a\nweapon = none\n"
         "iscname = a-all-1d\nalgo = coverpartial\n",
         "Could not create the working directory.", "kavorvex: xps/recom/: File exists\n"},
    };
    for (const auto& [settings, message, err] : cases) {
        const Outcome outcome = bench.Run(settings);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_TRUE(outcome.Printed(" ! " + message + "\n")) << outcome;
        EXPECT_FALSE(outcome.Printed("** Database ::")) << outcome;
        EXPECT_EQ(outcome.err, err);
    }
}

// A number followed by a word or a comment reads as the number.
TEST_F(RunningTasks, ReadsANumberFollowedByAWordOrAComment) {
    for (const std::string value : {"100", "100 sets", "1e2", "+100", "100   # a hundred",
                                    "100 # a hundred", "100# a hundred"}) {
        bench.RunOk(kTask + "dboutremovetranslongerthan = " + value);
        EXPECT_THAT(bench.Find("data/datasets/a?maxlen100?.db"), SizeIs(1)) << value;
        std::filesystem::remove(bench.Path("data/datasets/a[maxlen100].db"));
    }
}

TEST_F(RunningTasks, ARangeOfInstancesIncludesBothEnds) {
    bench.Write("x.conf", kTask + "dbname = [missing|a|b|c]");
    EXPECT_EQ(bench.RunProgram({"x.conf", "2", "3"}).status, 0);
    EXPECT_THAT(Converted(), ElementsAre("data/datasets/a.db", "data/datasets/b.db"));
}

// Standard error alone, without the rest of the output, must say what a failure is about.
TEST_F(RunningTasks, EveryFailureNamesWhatItIsAboutOnStandardError) {
    bench.Write("a-directory/x", "");
    bench.Write("outer.conf", "externalconf = elsewhere\n");
    bench.Write("lens.conf",
                "taskclass = main\ncommand = getcodelens\ndsDir = data/datasets/\ndb1 = a.dat\n"
                "ct1 = none\n");
    bench.Write("ng.conf",
                "taskclass = compress_ng\ncommand = compress\nalgo = zoruZA-cccoverpartial\n"
                "prunestrategy = pop\niscname = a-all-1d\n");
    bench.Write("out.conf", kTask + "dboutencoding = xyz");
    // A failure that has no context of its own gives its first line.
    bench.Write("tag.conf",
                "taskclass = main\ncommand = compress\nalgo = coverpartial\nprunestrategy = pop\n"
                "iscname = a-all--1d\ndbname = a.dat\n");
    const std::pair<std::string, std::string> cases[] = {
        {"nosuch.conf", "kavorvex: nosuch.conf: No such file or directory\n"},
        {"a-directory", "kavorvex: a-directory: Is a directory\n"},
        {"outer.conf", "kavorvex: elsewhere: No such file or directory\n"},
        {"lens.conf", "kavorvex: data/datasets/none.ct: No such file or directory\n"},
        {"ng.conf", "kavorvex: code table cccoverpartial; allowed: cccoverpartial-usg\n"},
        {"out.conf", "kavorvex: dboutencoding = xyz; allowed: kav\n"},
        {"tag.conf", "kavorvex: ParseTag - Not an ItemSetCollection tag: a-all--1d\n"},
    };
    for (const auto& [file, line] : cases) {
        const Outcome outcome = bench.RunProgram({file});
        EXPECT_EQ(outcome.status, 1) << file << outcome;
        EXPECT_THAT(outcome.err, HasSubstr(line)) << file;
    }
    EXPECT_THAT(bench.RunProgram({"a-directory"}).out,
                HasSubstr("Config file a-directory is a directory!"));
}

// Started with a standard stream closed, no file of the run takes its place and the console text.
TEST(RunningTasksTest, AClosedStandardStreamReceivesNoFileOfTheRun) {
    std::string rows;
    for (const Items& row : RandomRows(3, 20000, 30, 0.3)) {
        for (const Item item : row) rows += std::to_string(item) + " ";
        rows += "\n";
    }
    const std::string compress =
        "taskclass = main\ncommand = compress\nalgo = coverpartial\nprunestrategy = pop\n"
        "internalmineto = memory\n";
    // The report is the first file that a compression opens; a collection that spills is merged
    // into the file that it keeps.
    const std::string report = compress + "iscname = tictactoe-all-25d\niscifmined = zap";
    const std::string spill = compress +
                              "iscname = big-all-200d\ndbname = big.dat\n"
                              "iscifmined = keep\nmaxmemusage = 1";
    for (const char* closed : {">&- 2>&-", "<&- >&-", "2>&-"}) {
        SCOPED_TRACE(closed);
        const Workbench bench;
        bench.Write("data/datasets/big.dat", rows);
        for (const std::string& settings : {report, spill}) {
            bench.Write("run.conf", settings);
            EXPECT_EQ(bench.RunShell(std::string("bin/kavorvex run.conf ") + closed).status, 0);
        }
        std::istringstream report(bench.ReadOne("xps/compress/tictactoe-*/report-*.csv"));
        for (std::string line; std::getline(report, line);) {
            EXPECT_THAT(line, testing::MatchesRegex("(minSup;.*|[0-9;]+)"));
        }
        EXPECT_TRUE(bench.ReadOne("xps/compress/big-all-200d.bisc").starts_with("binkavfis"));
        EXPECT_TRUE(bench.RunOk(spill).Printed("Retrieved:\t\tbig-all-200d.bisc"));
    }
}

// A code table is read by name in a directory, or as the snapshot of an earlier run, but always
// by one reader: a directory in its place is told as a directory, as a configuration is.
TEST_F(RunningTasks, EveryReaderOfACodeTableSaysThatADirectoryIsOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"taskclass = main\ncommand = getcodelens\ndsDir = data/datasets/\ndb1 = a.dat\nct1 = a",
         "data/datasets/a.ct"},
        {"taskclass = dissim\ncommand = gimmethedistance\ndsDir = data/datasets/\ndb1 = a.dat\n"
         "ct1 = a\ndb2 = b.dat\nct2 = b",
         "data/datasets/a.ct"},
        {"taskclass = dissim\ncommand = innerdbdists\ndbname = data/datasets/a.dat\nctdir = run\n"
         "numtimes = 1",
         "xps/run/ct-run-1-0.ct"},
    };
    for (const auto& [settings, table] : cases) {
        SCOPED_TRACE(settings);
        std::filesystem::create_directories(bench.Path(table));
        const Outcome outcome = bench.Run(settings);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_THAT(outcome.out, HasSubstr(table + " is a directory!"));
        EXPECT_THAT(outcome.err, HasSubstr(table + ": Is a directory\n"));
        std::filesystem::remove(bench.Path(table));
    }
}

}  // namespace
}  // namespace kav::test
