#include <filesystem>

#include <gmock/gmock.h>

#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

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
