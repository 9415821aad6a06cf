#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>

#include "qtils/StringUtils.h"
#include "support/Failures.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The configuration files that a run took up, in order.
std::vector<std::string> Processed(const Outcome& outcome) {
    std::vector<std::string> paths;
    for (const std::string& line : StringUtils::Tokenize(outcome.out, "\n")) {
        if (line.starts_with("** Processing conf"))
            paths.push_back(StringUtils::Tokenize(line, "'")[1]);
    }
    return paths;
}

TEST(Batch, TakesLinesWholeAndGoesOnAfterAFailure) {
    const Workbench bench;
    const std::string longName(150, 'n');
    bench.Write("all.batch", "first\r\n# note\n\nx\n" + longName + "\nlast");
    for (const Outcome& outcome :
         {bench.RunProgram({"all.batch"}), bench.RunProgram({"batch", "all.batch"})}) {
        EXPECT_THAT(Processed(outcome), ElementsAre("first", longName, "last"));
        EXPECT_THAT(outcome.out, HasSubstr("Batch -- skipping '# note'\nBatch -- skipping ''\n"
                                           "Batch -- skipping 'x'\n"));
        EXPECT_EQ(outcome.status, 1);
        for (const std::string& failed :
             {std::string("line 1: first"), "line 5: " + longName, std::string("line 6: last")}) {
            EXPECT_THAT(outcome.err, HasSubstr("kavorvex: all.batch, " + failed + " failed\n"));
        }
    }
}

TEST(SmartBatch, WalksFilesBeforeDirectoriesAndSkipsWhatIsDone) {
    const Workbench bench;
    for (const char* name : {"t/z.conf", "t/y.conf", "t/other", "t/a/1.conf", "t/a/deep/2.conf",
                             "t/b/3.conf", "t/b/done", "t/b/deep/4.conf"}) {
        bench.Write(name, "");
    }
    const auto walk = [&](const std::string& settings) {
        bench.Write("x.batch.smartbatch", "rootdir = t\nexecute = *.conf\n" + settings);
        return Processed(bench.RunProgram({"x.batch.smartbatch"}));
    };
    EXPECT_THAT(walk(""), ElementsAre("t/y.conf", "t/z.conf"));
    EXPECT_THAT(walk("recursedepth = 1"),
                ElementsAre("t/y.conf", "t/z.conf", "t/a/1.conf", "t/b/3.conf"));
    EXPECT_THAT(walk("recursedepth = 9\nskipifexists = do*"),
                ElementsAre("t/y.conf", "t/z.conf", "t/a/1.conf", "t/a/deep/2.conf"));
}

TEST(SmartCollect, ConcatenatesEverythingButItsOwnOutput) {
    const Workbench bench;
    const std::string large(100'000, 'b');
    bench.Write("t/b.csv", large);
    bench.Write("t/a/a.csv", "a\r\n");
    bench.Write("t/a/empty.csv", "");
    bench.Write("t/a/all", "from an earlier collect");
    bench.Write("x.smartcollect", "rootdir = t\ncollect = *\nrecursedepth = 1\noutput = t/a/all");
    const Outcome outcome = bench.RunProgram({"x.smartcollect"});
    EXPECT_EQ(outcome.status, 0) << outcome;
    EXPECT_EQ(outcome.out,
              " * Collecting: t/b.csv\n * Collecting: t/a/a.csv\n * Collecting: t/a/empty.csv\n");
    EXPECT_EQ(bench.Read("t/a/all"), large + "a\r\n");

    const FileSizeLimit limit(1000);
    EXPECT_EQ(bench.RunProgram({"x.smartcollect"}).status, 1);
    EXPECT_EQ(bench.Read("t/a/all"), large + "a\r\n");
}

// An earlier output left in place would look current; the empty one says that nothing was found.
TEST(SmartCollect, WritesItsOutputEmptyAndSaysSoWhenNoFileMatches) {
    const Workbench bench;
    bench.Write("t/a.csv", "a\n");
    for (const std::string pattern : {"report-*.csv", "all"}) {
        bench.Write("t/all", "from an earlier collect");
        bench.Write("x.smartcollect", "rootdir = t\ncollect = " + pattern + "\noutput = t/all");
        const Outcome outcome = bench.RunProgram({"x.smartcollect"});
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_EQ(outcome.err, "kavorvex: no file below t matched collect = " + pattern + "\n");
        EXPECT_EQ(bench.Read("t/all"), "");
    }
}

// A link to a directory would visit what it leads to once more, and a link to "." endlessly. A
// link to a file is still a file. A pipe that nothing writes to would be waited on forever.
TEST(SmartWalks, EnterNoLinkToADirectoryAndOpenNoPipe) {
    const Workbench bench;
    for (const char* name : {"shared", "t/run1/report", "t/run2/report"}) {
        bench.Write(name + std::string(".conf"), "");
        bench.Write(name + std::string(".csv"), name + std::string("\n"));
    }
    namespace fs = std::filesystem;
    fs::create_directory_symlink("run2", bench.Path("t/latest"));
    fs::create_directory_symlink(".", bench.Path("t/here"));
    fs::create_directory_symlink(".", bench.Path("t/self"));
    for (const char* name : {"shared.conf", "shared.csv"})
        fs::create_symlink(std::string("../") + name, bench.Path("t/") + name);
    for (const char* name : {"t/pipe.conf", "t/run1/pipe.csv"})
        ASSERT_EQ(mkfifo(bench.Path(name).c_str(), 0600), 0) << name;
    // An endless walk is cut short, with status -1; its outcome is too long to show.
    const auto walk = [&](const std::string& file, const std::string& settings) {
        bench.Write(file, "rootdir = t\nrecursedepth = 25\n" + settings);
        return bench.RunProgramWithin({file}, std::chrono::seconds(10));
    };

    const Outcome batch = walk("x.smartbatch", "execute = *.conf");
    EXPECT_EQ(batch.status, 1);
    EXPECT_THAT(Processed(batch),
                ElementsAre("t/shared.conf", "t/run1/report.conf", "t/run2/report.conf"));

    const Outcome collect = walk("x.smartcollect", "collect = *.csv\noutput = all");
    EXPECT_EQ(collect.status, 0);
    EXPECT_THAT(StringUtils::Tokenize(collect.out, "\n"),
                ElementsAre(" * Collecting: t/shared.csv", " * Collecting: t/run1/report.csv",
                            " * Collecting: t/run2/report.csv", ""));
    EXPECT_EQ(bench.Read("all"), "shared\nt/run1/report\nt/run2/report\n");

    // A link that leads nowhere is no file to pass over in silence.
    fs::create_symlink("gone.csv", bench.Path("t/run1/lost.csv"));
    bench.Write("all", "from an earlier collect");
    const Outcome lost = walk("x.smartcollect", "collect = *.csv\noutput = all");
    EXPECT_EQ(lost.status, 1);
    EXPECT_THAT(lost.err, HasSubstr("t/run1/lost.csv"));
    // What the failed collect could read would lack that file: the earlier output stays.
    EXPECT_EQ(bench.Read("all"), "from an earlier collect");
    EXPECT_THAT(bench.Find("*.kav-*"), testing::IsEmpty());
}

TEST(SmartCollect, ReportsWhatIsWrongWithItsFile) {
    const Workbench bench;
    EXPECT_THAT(bench.RunProgram({"x.smartcollect"}).out, HasSubstr(" ! x.smartcollect\n"));
    const std::pair<std::string, std::string> cases[] = {
        {"", "Required key 'rootdir'"},
        {"rootdir = nowhere", "Specified rootdir does not seem to exist. Emergency exit."},
        {"rootdir = [bin|xps]", "Bummer. Multiple config instances in smartbatch not supported."},
        {"rootdir = xps\noutput = nowhere/all.csv", "Could not write the collected files."},
    };
    for (const auto& [settings, message] : cases) {
        bench.Write("x.smartcollect", "collect = *.csv\n" + settings);
        const Outcome outcome = bench.RunProgram({"x.smartcollect"});
        EXPECT_THAT(outcome.out, HasSubstr(message));
        EXPECT_EQ(outcome.status, 1);
    }
}

}  // namespace
}  // namespace kav::test
