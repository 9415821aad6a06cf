// A run that a signal ends takes its intermediate files with it, and nothing else.

#include <filesystem>
#include <map>

#include <gmock/gmock.h>

#include "support/SampleData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::IsEmpty;

/// What an interrupted run could leave: scratch directories, and results not yet in place.
std::vector<std::string> ScratchBelow(const Workbench& bench) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bench.Path())) {
        const std::string name = entry.path().filename();
        if (name.starts_with(".kav-") || name.ends_with(".part") || name.ends_with("-tmp")) {
            found.push_back(entry.path().string().substr(bench.Path().size()));
        }
    }
    return found;
}

/// Every file but the log that each run appends to.
std::map<std::string, std::string> ContentsOf(const Workbench& bench) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : bench.List()) {
        if (name != "bin/_kav.log") contents[name] = bench.Read(name);
    }
    return contents;
}

/// Dense enough that mining and sorting its frequent sets take a while.
std::string MinesForAWhile() {
    std::string text;
    for (const Items& row : RandomRows(7, 2000, 40, 0.4)) {
        for (const Item item : row) text += std::to_string(item) + " ";
        text += "\n";
    }
    return text;
}

const std::string kCompress =
    "taskclass = main\ncommand = compress\niscname = gen-all-40d\ndbname = gen.dat\n"
    "algo = coverpartial\nprunestrategy = pop\n";

TEST(InterruptionTest, ASignalEndsTheRunWithoutItsScratchAndTouchesNothingElse) {
    const struct {
        const char* what;
        std::string settings;
        const char* moment;
        int signal;
    } cases[] = {
        {"mining", kCompress + "iscifmined = zap", "*/.kav-*/*", SIGINT},
        {"compressing", kCompress + "iscifmined = keep", "xps/compress/*/__*", SIGINT},
        // Sorting the collection that the run before kept, in place.
        {"converting",
         "taskclass = datatrans\ncommand = convertisc\ndbname = gen.dat\ndatatype = bm128\n"
         "inIscPath = xps/compress/\ninIscName = gen-all-40d\ninIscType = bisc\n"
         "outIscPath = xps/compress/\noutIscName = gen-all-40d\noutIscType = bisc\n"
         "outiscorder = a\ntranslate = false\nzaporiginal = false\nmaxmemusage = 1",
         "*/.kav-*/*", SIGTERM},
    };
    const Workbench bench;
    bench.Write("data/datasets/gen.dat", MinesForAWhile());
    for (const auto& [what, settings, moment, signal] : cases) {
        SCOPED_TRACE(what);
        bench.Write("run.conf", settings);
        const auto before = ContentsOf(bench);
        const Outcome outcome = bench.RunProgramKilledAt({"run.conf"}, moment, signal);
        EXPECT_EQ(outcome.signal, signal) << outcome;
        EXPECT_THAT(ScratchBelow(bench), IsEmpty());
        const auto after = ContentsOf(bench);
        for (const auto& [name, content] : before) {
            ASSERT_TRUE(after.contains(name)) << name;
            EXPECT_TRUE(after.at(name) == content) << name;
        }
    }
}

TEST(InterruptionTest, CtrlCEndsALoopOfRuns) {
    const Workbench bench;
    bench.Write("data/datasets/gen.dat", MinesForAWhile());
    bench.Write("run.conf", kCompress + "iscifmined = zap");
    // A shell goes on with its loop when the run exits by itself, whatever its status.
    const Outcome outcome = bench.RunShellKilledAt(
        "for i in 1 2 3; do echo \"start $i\"; bin/kavorvex run.conf >/dev/null; done",
        "*/.kav-*/*", SIGINT);
    EXPECT_EQ(outcome.signal, SIGINT) << outcome;
    EXPECT_TRUE(outcome.Printed("start 1")) << outcome;
    EXPECT_FALSE(outcome.Printed("start 2")) << outcome;
    EXPECT_THAT(ScratchBelow(bench), IsEmpty());
}

}  // namespace
}  // namespace kav::test
