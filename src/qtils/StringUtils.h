#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

    // An empty token gives 0. Any other must be a number that fits, as `ReadNumber` reads one.
    static std::vector<uint16_t> TokenizeUint16(std::string_view text, std::string_view delimiters,
                                                std::string_view trimChars = {});
    static std::vector<uint32_t> TokenizeUint32(std::string_view text, std::string_view delimiters,
                                                std::string_view trimChars = {});
    static std::vector<double> TokenizeDouble(std::string_view text, std::string_view delimiters,
                                              std::string_view trimChars = {});
    static std::vector<float> TokenizeFloat(std::string_view text, std::string_view delimiters,
                                            std::string_view trimChars = {});

    template <class Number>
    struct LeadingPart {
        Number number;
        std::string_view rest;  ///< What the text holds after the number, blanks and all.
    };

    /// The number that the text begins with, after any blanks, and what follows it: "12abc"
    /// gives 12 and "abc". An integer type takes a whole number, also when it is written with a
    /// fraction or an exponent ("1.5e3" gives 1500, "1.5" nothing); "-0" is 0. Nothing when the
    /// text begins with no number, or with one that does not fit. This is for names and files
    /// that carry text after a number; a setting is read by `ReadNumber`.
    template <class Number>
    static std::optional<LeadingPart<Number>> SplitLeadingNumber(std::string_view text) {
        text.remove_prefix(std::min(text.find_first_not_of(kWhitespace), text.size()));
        Number number{};
        if constexpr (std::is_integral_v<Number>) {
            const std::optional<WholeNumberText> whole = WholeDigits(text);
            if (!whole) return std::nullopt;
            const char* end = whole->digits.data() + whole->digits.size();
            const auto result = std::from_chars(whole->digits.data(), end, number);
            if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
            return LeadingPart<Number>{number, text.substr(whole->length)};
        } else {
            const bool hasPlus = text.starts_with('+') && !text.starts_with("+-");
            const char* begin = text.data() + (hasPlus ? 1 : 0);
            const auto result = std::from_chars(begin, text.data() + text.size(), number);
            if (result.ec != std::errc() || !std::isfinite(number)) return std::nullopt;
            return LeadingPart<Number>{number, text.substr(result.ptr - text.data())};
        }
    }

    /// The leading number alone, whatever follows it.
    template <class Number>
    static std::optional<Number> LeadingNumber(std::string_view text) {
        const auto leading = SplitLeadingNumber<Number>(text);
        return leading ? std::optional(leading->number) : std::nullopt;
    }

    /// A number as a setting writes it, read as `SplitLeadingNumber` reads one: after it there is
    /// nothing, or blanks and then a word that does not start a number ("100 sets", "12  ").
    /// Anything written right after it ("1_000", "10k", "0x10", "1e2.5", "1,5") or a number
    /// after blanks ("1 000") makes it nothing: the number read would not be the one written.
    template <class Number>
    static std::optional<Number> ReadNumber(std::string_view text) {
        const auto leading = SplitLeadingNumber<Number>(text);
        if (!leading || !EndsANumber(leading->rest)) return std::nullopt;
        return leading->number;
    }

    /// Whether the text after a number is a unit written onto it, as "mb" in "512mb": letters
    /// (or a "%") from right after the number to the end.
    static bool IsUnit(std::string_view rest);

private:
    struct WholeNumberText {
        std::string digits;  ///< Plain decimal digits, after a "-" when the number is below 0.
        size_t length;       ///< How much of the text the number takes.
    };
    /// The whole number that the text begins with, which begins with no blank.
    static std::optional<WholeNumberText> WholeDigits(std::string_view text);

    /// Whether the text after a number lets the number stand as written.
    static bool EndsANumber(std::string_view rest);
};

}  // namespace kav
