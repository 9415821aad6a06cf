// A run that a signal ends takes its intermediate files with it, and nothing else.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>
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

/// Starts the program on run.conf in the bench, in a child that first calls `prepare`, which may
/// make only the calls that are safe between fork and exec, and ends with 127 where it fails.
template <class Prepare>
pid_t StartProgram(const Workbench& bench, Prepare prepare) {
    const std::string dir = bench.Path();
    char program[] = "bin/kavorvex";
    char conf[] = "run.conf";
    char* const argv[] = {program, conf, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !prepare()) _exit(127);
        execv(program, argv);
        _exit(127);
    }
    return child;
}

/// Runs the program on a terminal of its own, as its controlling terminal, and hangs the terminal
/// up as soon as a file that matches the pattern appears, as closing its window does.
Outcome RunOnTerminalHungUpAt(const Workbench& bench, const std::string& pattern,
                              bool ignoreHangups) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    EXPECT_GE(side, 0);
    const pid_t child = StartProgram(bench, [&] {
        // The terminal hangs up once no process holds its other side.
        close(terminal);
        signal(SIGHUP, ignoreHangups ? SIG_IGN : SIG_DFL);
        return setsid() >= 0 && ioctl(side, TIOCSCTTY, 0) == 0 && dup2(side, 0) >= 0 &&
               dup2(side, 1) >= 0 && dup2(side, 2) >= 0;
    });
    close(side);
    const auto appeared = [&] {
        try {
            return !bench.Find(pattern).empty();
        } catch (const std::filesystem::filesystem_error&) {
            return false;  // A file went while the directories were listed.
        }
    };
    Outcome outcome;
    bool open = true;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (open && appeared()) open = close(terminal) != 0;
        pollfd reader{.fd = terminal, .events = POLLIN, .revents = 0};
        char block[4096];
        if (!open) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (poll(&reader, 1, 1) > 0 && (reader.revents & POLLIN) != 0) {
            if (const ssize_t size = read(terminal, block, sizeof block); size > 0) {
                outcome.out.append(block, size);
            }
        }
    }
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (open) close(terminal);
    return outcome;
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

// A socket hangs up where a pipe reports an error, when its reader goes.
TEST(InterruptionTest, ASocketWhoseReaderGoesEndsASilentRunAtOnce) {
    const Workbench bench;
    bench.Write("run.conf",
                "taskclass = main\ncommand = compress\niscname = tictactoe-all-1d\n"
                "algo = coverfull\nprunestrategy = pop\nverbosity = 0\n");
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const pid_t child =
        StartProgram(bench, [&] { return dup2(ends[1], 1) >= 0 && dup2(ends[1], 2) >= 0; });
    close(ends[1]);
    // After the Start line the run prints nothing until it has compressed.
    std::string out;
    char block[4096];
    for (ssize_t size; out.find(" * Start:") == std::string::npos &&
                       (size = read(ends[0], block, sizeof block)) > 0;) {
        out.append(block, size);
    }
    close(ends[0]);
    const auto closed = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - closed > std::chrono::seconds(5))
            kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto took = std::chrono::steady_clock::now() - closed;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << out;
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_THAT(ScratchBelow(bench), IsEmpty());
}

// A terminal that hangs up is no pipe without a reader: the run ends by SIGHUP, unless it was
// started to outlive its terminal.
TEST(InterruptionTest, ATerminalThatHangsUpEndsTheRunBySighupUnlessItIsIgnored) {
    for (const bool ignoreHangups : {false, true}) {
        SCOPED_TRACE(ignoreHangups);
        const Workbench bench;
        bench.Write("data/datasets/gen.dat", MinesForAWhile());
        bench.Write("run.conf", kCompress + "iscifmined = zap");
        const Outcome outcome = RunOnTerminalHungUpAt(bench, "xps/compress/*/__*", ignoreHangups);
        if (ignoreHangups) {
            EXPECT_EQ(outcome.status, 0) << outcome;
            EXPECT_THAT(bench.Find("xps/compress/*/time.log"), testing::SizeIs(1));
        } else {
            EXPECT_EQ(outcome.signal, SIGHUP) << outcome;
            EXPECT_THAT(ScratchBelow(bench), IsEmpty());
            EXPECT_THAT(bench.Find("xps/compress/*/time.log"), IsEmpty());
        }
    }
}

// A result goes into place whole, however early the run that rewrites it ends.
TEST(InterruptionTest, AnInterruptedRunLeavesNoPartOfItsResult) {
    const std::string robust =
        "taskclass = test\ncommand = robust\ntest = noctelem\ndbname = tictactoe\n"
        "iscname = tictactoe-all-20d\nalgo = coverpartial\nprunestrategy = pop\n";
    const std::string swprnd =
        "taskclass = main\ncommand = swprnd\nnumexps = 40\nprcSwaps = 100\n"
        "iscname = tictactoe-all-50d\nalgo = coverpartial\nprunestrategy = pop\n";
    const Workbench bench;
    bench.Write("run.conf", robust);
    bench.RunOk(robust);
    const std::string earlier = bench.ReadOne("xps/robust/*.txt");
    for (const std::string& settings : {robust, swprnd}) {
        bench.Write("run.conf", settings);
        for (const char* run : {"timeout -s TERM 0.2 bin/kavorvex run.conf >/dev/null",
                                "timeout -s TERM 0.8 bin/kavorvex run.conf >/dev/null",
                                "bin/kavorvex run.conf | head -c 20000 >/dev/null"}) {
            SCOPED_TRACE(settings + run);
            bench.RunShell(run);
            EXPECT_TRUE(bench.ReadOne("xps/robust/*.txt") == earlier);
            for (const std::string& result : bench.Find("xps/swprnd/*")) {
                EXPECT_EQ(std::ranges::count(bench.Read(result), '\n'), 40) << result;
            }
            EXPECT_THAT(ScratchBelow(bench), IsEmpty());
        }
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
