#include "qtils/Format.h"

#include <cstdio>

namespace kav {

std::string FormatArguments(std::string_view format, fmt::printf_args arguments) {
    return fmt::vsprintf(fmt::string_view(format), arguments);
}

void PrintText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace kav
