// A run that a signal ends takes its intermediate files with it, and nothing else.

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "support/SampleData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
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

TEST(InterruptionTest, AConsoleThatClosesEndsTheRunAsAnInterruptionDoes) {
    const Workbench bench;
    bench.Write("data/datasets/gen.dat", MinesForAWhile());
    const struct {
        const char* what;
        std::string settings;
        const char* moment;
    } cases[] = {
        {"mining", kCompress + "iscifmined = zap", "xps/compress/.kav-*"},
        {"compressing", kCompress + "iscifmined = keep", "xps/compress/*/__*"},
    };
    for (const auto& [what, settings, moment] : cases) {
        SCOPED_TRACE(what);
        bench.Write("run.conf", settings);
        // The reader reads until the moment has come and then goes, as `head` does.
        const Outcome outcome = bench.RunShell(Format(
            "bin/kavorvex run.conf | for i in $(seq 3000); do compgen -G '%s' >/dev/null "
            "&& break; timeout 0.01 cat >/dev/null; done\necho \"ended by ${PIPESTATUS[0]}\"",
            moment));
        EXPECT_TRUE(outcome.Printed(Format("ended by %d", 128 + SIGPIPE))) << outcome;
        EXPECT_THAT(ScratchBelow(bench), IsEmpty());
        EXPECT_THAT(bench.Find("xps/compress/*/time.log"), IsEmpty());
    }
}

/// Sorted text chunks of one collection, by name; so many that removing them takes a while.
std::map<std::string, std::string> ChunksOf(const std::string& collection) {
    constexpr uint32_t kNumChunks = 200, kNumSets = 100;
    std::map<std::string, std::string> chunks;
    for (uint32_t chunk = 0; chunk < kNumChunks; ++chunk) {
        std::string text = Format(
            "kavfis-1.3\nmi: numSets=%d minSup=1 maxLen=1 sepRows=0 iscOrder=d patType=all "
            "dbName=tictactoe\n",
            kNumSets);
        for (uint32_t support = kNumSets; support > 0; --support) {
            text += Format("1: %d (%d)\n", chunk % 29, support);
        }
        chunks[Format("%s-c%d.isc-tmp", collection, chunk)] = text;
    }
    return chunks;
}

TEST(InterruptionTest, AnInterruptedMergeLeavesEveryChunkOrTheMergedFileAndNoChunk) {
    const std::string merged = "xps/tictactoe-all-1d.isc";
    const auto chunks = ChunksOf(merged);
    std::vector<std::string> chunkNames;
    for (const auto& [name, text] : chunks) chunkNames.push_back(name);
    const Workbench bench;
    bench.Write("merge.conf", Format("taskclass = datatrans\ncommand = mergechunks\n"
                                     "iscname = tictactoe-all-1d\niscOutExt = isc\n"
                                     "numchunks = %d\ninpath = xps/\noutpath = xps/\n",
                                     chunks.size()));
    const auto start = [&] {
        std::filesystem::remove(bench.Path(merged));
        for (const auto& [name, text] : chunks) bench.Write(name, text);
    };
    start();
    ASSERT_EQ(bench.RunProgram({"merge.conf"}).status, 0);
    const std::string whole = bench.Read(merged);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // While the merged file is written, or as soon as it is in place.
        const char* const moment = attempt % 2 == 0 ? "xps/.kav-*" : "xps/*.isc";
        SCOPED_TRACE(moment);
        start();
        bench.RunProgramKilledAt({"merge.conf"}, moment, SIGTERM);
        const std::vector<std::string> left = bench.Find("xps/*");
        if (std::ranges::find(left, merged) == left.end()) {
            EXPECT_TRUE(left == chunkNames) << left.size();
        } else {
            EXPECT_THAT(left, ElementsAre(merged));
            EXPECT_EQ(bench.Read(merged), whole);
        }
    }
}

}  // namespace
}  // namespace kav::test
