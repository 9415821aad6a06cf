#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

/// Trims texts and splits them into tokens. `delimiters` and `trimChars` are sets of characters.
class StringUtils {
public:
    static constexpr std::string_view kWhitespace = " \n\t\v\r\f";

    static std::string Trim(std::string_view text, std::string_view trimChars = kWhitespace,
                            bool front = true, bool back = true);

    /// One more than there are delimiters: tokens may be empty, and an empty text is one token.
    static uint32_t CountTokens(std::string_view text, std::string_view delimiters);

    static std::vector<std::string> Tokenize(std::string_view text, std::string_view delimiters,
                                             std::string_view trimChars = {});

    // An empty token gives 0. Any other that does not begin with a number that fits is a failure.
    static std::vector<uint16_t> TokenizeUint16(std::string_view text, std::string_view delimiters,
                                                std::string_view trimChars = {});
    static std::vector<uint32_t> TokenizeUint32(std::string_view text, std::string_view delimiters,
                                                std::string_view trimChars = {});
    static std::vector<double> TokenizeDouble(std::string_view text, std::string_view delimiters,
                                              std::string_view trimChars = {});
    static std::vector<float> TokenizeFloat(std::string_view text, std::string_view delimiters,
                                            std::string_view trimChars = {});

    /// The number that the text begins with ("12abc" gives 12); nothing when there is none, when
    /// it does not fit, or when more of a number follows it ("1e2.5", "1,000", "1 000", "0x10").
    template <class Number>
    static std::optional<Number> LeadingNumber(std::string_view text) {
        const std::string trimmed = Trim(text);
        const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
        const char* begin = trimmed.data() + (hasPlus ? 1 : 0);
        const char* end = trimmed.data() + trimmed.size();
        Number number{};
        const auto result = std::from_chars(begin, end, number);
        if (result.ec != std::errc() || !std::isfinite(number)) return std::nullopt;
        if (ContinuesANumber({trimmed.data(), result.ptr}, {result.ptr, end})) return std::nullopt;
        return number;
    }

    /// The whole number that the text begins with, also when written with a fraction or an
    /// exponent ("1.5e3" gives 1500, "12abc" 12); nothing when there is none, when what is written
    /// is no whole number ("1.5"), when it does not fit or when more of a number follows it.
    template <class Number>
    static std::optional<Number> LeadingWholeNumber(std::string_view text) {
        const std::optional<std::string> digits = WholeDigits(text);
        if (!digits) return std::nullopt;
        Number number{};
        const char* end = digits->data() + digits->size();
        const auto result = std::from_chars(digits->data(), end, number);
        if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
        return number;
    }

private:
    /// The leading number of the text as plain decimal digits, after a "-" when it has one.
    static std::optional<std::string> WholeDigits(std::string_view text);

    /// Whether the text after a number goes on as a number would, as ".5" does after "1e2", ",000"
    /// or " 000" after "1" and "x10" after "0": the number read is then not the one written.
    /// `number` is the number as read, with its sign.
    static bool ContinuesANumber(std::string_view number, std::string_view rest);
};

}  // namespace kav
