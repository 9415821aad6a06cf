#include <csignal>

#include "CommandLine.h"

int main(int argc, char* argv[]) {
    // A write beyond a file-size limit must fail like any other, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return kav::RunCommandLine(argv[0], {argv + 1, argv + argc});
}
