#include "qtils/Format.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "qtils/ScratchRegistry.h"

namespace kav {

std::string FormatArguments(std::string_view format, fmt::printf_args arguments) {
    return fmt::vsprintf(fmt::string_view(format), arguments);
}

namespace {

void WriteToConsole(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // A console that closed, such as a pipe into `head`, ends the run as an interruption does.
    if ((std::fflush(stream) != 0 || !written) && errno == EPIPE) {
        ScratchRegistry::Interrupt(SIGPIPE);
    }
}

}  // namespace

void PrintText(std::string_view text) { WriteToConsole(stdout, text); }

void PrintErrorText(std::string_view text) { WriteToConsole(stderr, text); }

}  // namespace kav
