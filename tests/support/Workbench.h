#pragma once

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace kav::test {

/// What one run of the program did. Stream it into an expectation to see all of it on failure.
struct Outcome {
    int status = -1;  ///< The exit status, or -1 when a signal ended the program.
    int signal = 0;   ///< The signal that ended it, or 0.
    std::string out;
    std::string err;

    bool Printed(std::string_view text) const { return out.find(text) != std::string::npos; }
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);

/// The figures of the " * Start:" line, with their parentheses.
std::string StartOf(const Outcome& outcome);

/// The figures of the " * Result:" line, with their parentheses.
std::string ResultOf(const Outcome& outcome);

/// The path of a file of the repository, such as "examples/compress.conf".
std::string SourcePath(const std::string& name);

/// An installation of the built program for one test: bin/kavorvex, data/datasets/ with the example
/// database, and xps/. A crash or a sanitizer's report in any run fails the test.
///
///     Workbench bench;
///     bench.Write("data/datasets/tiny.dat", "1 2\n1 2 3\n");
///     bench.RunOk("taskclass = main\ncommand = compress\n...");
///     EXPECT_EQ(bench.ReadOne("xps/compress/*/report-*.csv"), ...);
class Workbench : public TempDir {
public:
    Workbench();

    /// Runs a configuration given as text. A key that is set twice takes the later value.
    Outcome Run(std::string_view configuration) const;
    /// Runs a configuration that must be refused before its database is read: status 1, the
    /// message on standard output, and nothing made below xps/ but the task's empty working
    /// directory.
    Outcome ExpectRefusedBeforeReading(std::string_view configuration,
                                       std::string_view message) const;

    /// The same, where anything but exit status 0 fails the test.
    Outcome RunOk(std::string_view configuration) const;

    /// Runs the program in the installation's top directory. Threads may call this side by side.
    Outcome RunProgram(const std::vector<std::string>& arguments) const;

    /// The same, sending the program a signal as soon as a file that matches the pattern (as in
    /// `Find`) appears.
    Outcome RunProgramKilledAt(const std::vector<std::string>& arguments,
                               const std::string& pattern, int signal = SIGKILL) const;

    /// Runs a bash script in the top directory.
    Outcome RunShell(const std::string& script) const;

    /// Runs a bash script in the top directory, sending the signal to the script and everything it
    /// started, as Ctrl-C in a terminal does, as soon as a file that matches the pattern appears.
    Outcome RunShellKilledAt(const std::string& script, const std::string& pattern,
                             int signal) const;

    /// The same, killing the program when it has not ended within the time limit.
    Outcome RunProgramWithin(const std::vector<std::string>& arguments,
                             std::chrono::seconds limit) const;

    /// The names of the files that match a shell pattern, sorted. "*" also matches "/".
    std::vector<std::string> Find(const std::string& pattern) const;

    /// The name, or the content, of the file that matches; the test fails unless just one does.
    std::string FindOne(const std::string& pattern) const;
    std::string ReadOne(const std::string& pattern) const { return Read(FindOne(pattern)); }

private:
    using Clock = std::chrono::steady_clock;

    /// Runs the words as a command in a process group of its own, to which the signal is sent.
    Outcome Execute(const std::vector<std::string>& words, const std::string& killAt,
                    int signal = SIGKILL,
                    Clock::time_point deadline = Clock::time_point::max()) const;
    bool Appeared(const std::string& pattern) const;
};

}  // namespace kav::test
