#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

#include "qtils/LineReader.h"

namespace kav {

/// The number that the whole text spells; nothing when it spells none or one that does not fit.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

/// A cursor over the line that a `LineReader` has just handed out. Every operation first passes
/// over blanks and tabs. `Take...` asks; `Expect...` throws a failure that names file and line.
class LineScanner {
public:
    LineScanner(std::string_view line, const LineReader& reader) : mRest(line), mReader(reader) {}

    /// What is left of the line.
    std::string_view Rest() {
        while (!mRest.empty() && (mRest.front() == ' ' || mRest.front() == '\t')) {
            mRest.remove_prefix(1);
        }
        return mRest;
    }

    bool AtEnd() { return Rest().empty(); }

    /// Passes over the text when it comes next.
    bool Take(std::string_view text) {
        if (!Rest().starts_with(text)) return false;
        mRest.remove_prefix(text.size());
        return true;
    }

    /// Passes over this many characters, whatever they are: here blanks count too.
    void Skip(size_t count) { mRest.remove_prefix(std::min(count, mRest.size())); }

    /// Everything up to the next blank; empty at the end of the line.
    std::string_view TakeWord();

    /// The same without passing over blanks first: the value right after a "key=", which is empty
    /// when a blank follows at once, rather than the field after it.
    std::string_view TakeValue();

    /// The value of the field "key=" when that field comes next: all up to the next blank, so
    /// empty when the field is, and never the field after it.
    std::optional<std::string_view> TakeField(std::string_view key);

    /// The number that comes next, if one does. One that does not fit the type is a failure.
    template <class Number>
    std::optional<Number> TakeNumber() {
        Number number{};
        const std::string_view rest = Rest();
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // Every 16-bit number of the files is an item.
        constexpr bool kIsItem = std::is_same_v<Number, uint16_t>;
        if (error == std::errc::result_out_of_range) throw OutOfRange(kIsItem);
        if (error != std::errc()) return std::nullopt;
        mRest.remove_prefix(end - rest.data());
        return number;
    }

    /// `what` completes "Expected ...", as in "a support".
    template <class Number>
    Number ExpectNumber(std::string_view what) {
        const std::optional<Number> number = TakeNumber<Number>();
        if (!number) throw Expected(what);
        return *number;
    }

    void Expect(std::string_view text) {
        if (!Take(text)) throw Expected(std::string("\"").append(text).append("\""));
    }

    void ExpectEnd() {
        if (!AtEnd()) throw Expected("the end of the line");
    }

private:
    Failure Expected(std::string_view what);
    Failure OutOfRange(bool isItem);
    std::string DescribePlace();

    std::string_view mRest;
    const LineReader& mReader;
};

}  // namespace kav
