#include <unistd.h>

#include <csignal>
#include <string_view>

#include "CommandLine.h"
#include "qtils/ScratchRegistry.h"
#include "qtils/SystemUtils.h"

int main(int argc, char* argv[]) {
    // Started with a standard stream closed, the first file opened would take its place and
    // receive the console text. Without a /dev/null to fill it, the run must not start.
    if (!kav::SystemUtils::FillClosedStandardStreams()) {
        constexpr std::string_view kReason =
            "kavorvex: a standard stream is closed, and "
            "/dev/null cannot be opened in its place\n";
        [[maybe_unused]] const ssize_t told = write(STDERR_FILENO, kReason.data(), kReason.size());
        return 1;
    }
    // A write beyond a file-size limit must fail like any other, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before any thread starts, so that every thread leaves the signals to the one that waits.
    kav::ScratchRegistry::RemoveOnInterruption();
    const int status = kav::RunCommandLine(argv[0], {argv + 1, argv + argc});
    // An interruption that came meanwhile ends the process itself, once it has removed the scratch.
    const kav::ScratchRegistry::Guard finished;
    return status;
}
