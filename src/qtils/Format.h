#pragma once

#include <string>
#include <string_view>

#include <fmt/printf.h>

namespace kav {

std::string FormatArguments(std::string_view format, fmt::printf_args arguments);

/// Formats a printf-style text. The conversions are checked against the arguments' types: "%s"
/// takes any string, and "%d" and "%lu" take integers of any width.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArguments(format, fmt::make_format_args<fmt::printf_context>(args...));
}

/// Writes the text to standard output and flushes it, so that progress lines show.
void PrintText(std::string_view text);

/// Writes the text to standard error.
void PrintErrorText(std::string_view text);

/// Prints a printf-style text, whatever the console output level.
template <class... Args>
void Print(std::string_view format, const Args&... args) {
    PrintText(Format(format, args...));
}

/// The numbers of a range in decimal, with the separator between them.
template <class Range>
std::string Join(const Range& numbers, std::string_view separator = " ") {
    std::string text;
    for (const auto& number : numbers) {
        if (!text.empty()) text += separator;
        text += fmt::format_int(number).c_str();
    }
    return text;
}

}  // namespace kav
