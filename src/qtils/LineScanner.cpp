/*
 * Walks along one line by shortening `mRest` from the front, without copying the text. Failures
 * take path and line from the reader and the place from what is left, so they have to be made
 * before the reader moves on.
 */
#include "qtils/LineScanner.h"

#include <algorithm>

#include "qtils/Format.h"

namespace kav {

std::string_view LineScanner::TakeWord() {
    Rest();
    return TakeValue();
}

std::string_view LineScanner::TakeValue() {
    // Without a blank the search gives `npos`, and `substr` takes all that is left.
    const std::string_view value = mRest.substr(0, mRest.find_first_of(" \t"));
    mRest.remove_prefix(value.size());
    return value;
}

std::optional<std::string_view> LineScanner::TakeField(std::string_view key) {
    if (!Take(Format("%s=", key))) return std::nullopt;
    return TakeValue();
}

Failure LineScanner::Expected(std::string_view what) {
    return mReader.Error(Format("Expected %s.", what), DescribePlace());
}

Failure LineScanner::OutOfRange(bool isItem) {
    const char* message =
        isItem ? "Number out of range. Items run from 0 to 65535." : "Number out of range.";
    return mReader.Error(message, DescribePlace());
}

std::string LineScanner::DescribePlace() {
    // `AtEnd` also passes over blanks, so the excerpt starts at the character that did not fit.
    if (AtEnd()) return "at the end of the line";
    constexpr size_t kShown = 24;
    std::string shown(mRest.substr(0, kShown));
    std::ranges::replace_if(
        shown, [](char c) { return c < ' ' || c > '~'; }, '?');
    return Format("at \"%s\"", shown);
}

}  // namespace kav
