#include <csignal>

#include "CommandLine.h"
#include "qtils/ScratchRegistry.h"
#include "qtils/SystemUtils.h"

int main(int argc, char* argv[]) {
    // Started with a standard stream closed, the first file opened would take its place and
    // receive the console text. Nothing can be told where there is no /dev/null to fill it.
    if (!kav::SystemUtils::FillClosedStandardStreams()) return 1;
    // A write beyond a file-size limit must fail like any other, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before any thread starts, so that every thread leaves the signals to the one that waits.
    kav::ScratchRegistry::RemoveOnInterruption();
    const int status = kav::RunCommandLine(argv[0], {argv + 1, argv + argc});
    // An interruption that came meanwhile ends the process itself, once it has removed the scratch.
    const kav::ScratchRegistry::Guard finished;
    return status;
}
