/*
 * Runs the program or a shell script in a scratch directory and reports its output, exit status
 * and ending signal. The public run methods all end in Execute, which spawns the child in its own
 * process group, drains both outputs at once and may let a watcher thread kill the group when a
 * file appears or time runs out. Find and FindOne then look up what a run left behind.
 */
#include "support/Workbench.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>

#include <gmock/gmock.h>

namespace kav::test {
namespace {

namespace fs = std::filesystem;

/// Catches one output of a child process. Unlike a file, it is not subject to a `FileSizeLimit`.
class Pipe {
public:
    // Close-on-exec keeps the child from inheriting the original ends; the copies made for its
    // stdout and stderr stay open.
    Pipe() { EXPECT_EQ(pipe2(mEnds, O_CLOEXEC), 0); }

    int GetWriteEnd() const { return mEnds[1]; }

    /// Everything that the child writes; closes the pipe.
    std::string Drain() {
        // The parent's write end must go first, or the read would never see the end of the data.
        // Call this once, after the child is spawned.
        close(mEnds[1]);
        std::string text;
        char block[4096];
        for (ssize_t size; (size = read(mEnds[0], block, sizeof block)) > 0;)
            text.append(block, size);
        close(mEnds[0]);
        return text;
    }

private:
    int mEnds[2] = {};
};

// The words are taken by value because `argv` needs pointers to writable characters that last
// through the call.
pid_t Spawn(std::vector<std::string> words, const std::string& dir, const Pipe& out,
            const Pipe& err) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_adddup2(&actions, out.GetWriteEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.GetWriteEnd(), STDERR_FILENO);
    // A group of its own, which a signal reaches as a terminal's Ctrl-C reaches a shell and its
    // runs.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child, which is what lets Execute signal
    // `-child`.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno.
    if (error != 0) throw std::system_error(error, std::generic_category(), words[0]);
    return child;
}

/// The figures of the line that begins with " * Label:", with their parentheses.
std::string FiguresOf(const Outcome& outcome, const std::string& label) {
    // If the label is missing, the inner search gives npos and so does the outer one, which leads
    // to the "no line" text. " * Result: (3,5)" gives "(3,5)".
    const size_t start = outcome.out.find('(', outcome.out.find(" * " + label + ":"));
    if (start == std::string::npos) return "no " + label + " line: " + outcome.out;
    return outcome.out.substr(start, outcome.out.find('\n', start) - start);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    if (outcome.signal != 0) stream << "ended by signal " << outcome.signal << ", ";
    return stream << "exit status " << outcome.status << "\n--- stdout\n"
                  << outcome.out << "\n--- stderr\n"
                  << outcome.err;
}

std::string StartOf(const Outcome& outcome) { return FiguresOf(outcome, "Start"); }

std::string ResultOf(const Outcome& outcome) { return FiguresOf(outcome, "Result"); }

std::string SourcePath(const std::string& name) { return KAV_SOURCE_DIR "/" + name; }

Workbench::Workbench() {
    for (const char* dir : {"bin", "data/datasets", "xps"}) fs::create_directories(Path(dir));
    // A link lets the program be started by a path relative to the workbench.
    fs::create_symlink(KAV_PROGRAM, Path("bin/kavorvex"));
    // Only the example: the user's own databases may lie beside it.
    const std::string example = "data/datasets/tictactoe.db";
    if (fs::exists(SourcePath(example))) fs::copy_file(SourcePath(example), Path(example));
}

Outcome Workbench::Run(std::string_view configuration) const {
    Write("run.conf", configuration);
    return RunProgram({"run.conf"});
}

// A failed run is recorded with its configuration and output, but the outcome is still returned.
Outcome Workbench::RunOk(std::string_view configuration) const {
    Outcome outcome = Run(configuration);
    EXPECT_EQ(outcome.status, 0) << configuration << '\n' << outcome;
    return outcome;
}

// Beyond exit status 1 and the message, neither a database nor a collection may have been
// announced and no file may be left under xps/.
Outcome Workbench::ExpectRefusedBeforeReading(std::string_view configuration,
                                              std::string_view message) const {
    const Outcome outcome = Run(configuration);
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_TRUE(outcome.Printed(message)) << outcome;
    EXPECT_FALSE(outcome.Printed("** Database ::")) << outcome;
    EXPECT_FALSE(outcome.Printed("** ItemSetCollection ::")) << outcome;
    // The task's working directory, which every run of the task makes, may be there; empty.
    for (const auto& entry : fs::recursive_directory_iterator(Path("xps"))) {
        const bool isWorkingDir = entry.is_directory() && fs::is_empty(entry.path()) &&
                                  fs::equivalent(entry.path().parent_path(), Path("xps"));
        EXPECT_TRUE(isWorkingDir) << "left below xps/: " << entry.path();
    }
    return outcome;
}

namespace {

std::vector<std::string> Program(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"bin/kavorvex"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

}  // namespace

// Death by a signal fails the test here, while the exit status is left for the caller to judge.
Outcome Workbench::RunProgram(const std::vector<std::string>& arguments) const {
    const Outcome outcome = Execute(Program(arguments), {});
    EXPECT_EQ(outcome.signal, 0) << outcome;
    return outcome;
}

Outcome Workbench::RunProgramKilledAt(const std::vector<std::string>& arguments,
                                      const std::string& pattern, int signal) const {
    return Execute(Program(arguments), pattern, signal);
}

Outcome Workbench::RunShell(const std::string& script) const {
    return Execute({"/bin/bash", "-c", script}, {});
}

Outcome Workbench::RunShellKilledAt(const std::string& script, const std::string& pattern,
                                    int signal) const {
    return Execute({"/bin/bash", "-c", script}, pattern, signal);
}

// The limit counts from this call, and going beyond it shows as SIGKILL in the outcome.
Outcome Workbench::RunProgramWithin(const std::vector<std::string>& arguments,
                                    std::chrono::seconds limit) const {
    return Execute(Program(arguments), {}, SIGKILL, Clock::now() + limit);
}

Outcome Workbench::Execute(const std::vector<std::string>& words, const std::string& killAt,
                           int signal, Clock::time_point deadline) const {
    Pipe out, err;
    const pid_t child = Spawn(words, Path(), out, err);
    // Both pipes are read at the same time, since a child blocked on a full stderr would never
    // finish its stdout.
    auto errText = std::async(std::launch::async, [&] { return err.Drain(); });
    std::atomic<bool> ended = false;
    const bool limited = deadline != Clock::time_point::max();
    auto killer = std::async(std::launch::async, [&] {
        // With neither a pattern nor a deadline the watcher returns at once. Otherwise it polls
        // every millisecond, and a passed deadline sends SIGKILL whatever `signal` is.
        while ((!killAt.empty() || limited) && !ended) {
            if (Clock::now() > deadline) return ::kill(-child, SIGKILL) == 0;
            if (!killAt.empty() && Appeared(killAt)) return ::kill(-child, signal) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    });
    // Reading ends when the last holder of the write ends is gone, which includes processes
    // started by a shell script.
    Outcome outcome{.out = out.Drain(), .err = errText.get()};
    ended = true;
    // The watcher is finished before waitpid reaps the child; until then the child's number cannot
    // pass to another process that a late kill would hit.
    killer.get();

    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    // A sanitizer ends the program with status 1, as an ordinary failure does.
    EXPECT_THAT(outcome.err, Not(testing::ContainsRegex("Sanitizer|runtime error:")));
    return outcome;
}

bool Workbench::Appeared(const std::string& pattern) const {
    try {
        return !Find(pattern).empty();
    } catch (const fs::filesystem_error&) {
        // Counts as not there yet; the watcher simply asks again.
        return false;  // A file went while the directories were listed.
    }
}

std::vector<std::string> Workbench::Find(const std::string& pattern) const {
    std::vector<std::string> names = List();
    std::erase_if(names,
                  [&](const auto& name) { return fnmatch(pattern.c_str(), name.c_str(), 0); });
    return names;
}

std::string Workbench::FindOne(const std::string& pattern) const {
    const std::vector<std::string> names = Find(pattern);
    EXPECT_EQ(names.size(), 1u) << pattern << " among " << testing::PrintToString(List());
    // With no match the pattern itself is returned, so the caller can go on after the recorded
    // failure.
    return names.empty() ? pattern : names.front();
}

}  // namespace kav::test
