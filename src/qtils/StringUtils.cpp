/*
 * Splits texts at delimiters and reads numbers strictly. The numeric tokenizers share one path:
 * `Tokenize` cuts the text, `ToNumbers` hands each token to `ReadNumber`, and a token that is
 * neither blank nor a number throws. For integer types `WholeDigits` first rewrites a fraction or
 * an exponent as plain digits for `std::from_chars`; `EndsANumber` then judges what follows. No
 * state is kept between calls.
 */
#include "qtils/StringUtils.h"

#include <algorithm>
#include <cctype>

#include "qtils/Failure.h"
#include "qtils/Format.h"

namespace kav {
namespace {

// A blank token becomes 0, so "1,,3" split at "," gives 1, 0, 3 and the positions are kept.
template <class Number>
std::vector<Number> ToNumbers(const std::vector<std::string>& tokens) {
    std::vector<Number> numbers;
    for (const std::string& token : tokens) {
        const std::optional<Number> number = StringUtils::ReadNumber<Number>(token);
        if (!number && !StringUtils::Trim(token).empty()) {
            throw Failure(Format("Expected a number within range, but found '%s'.", token));
        }
        numbers.push_back(number.value_or(0));
    }
    return numbers;
}

/// More digits than any integer type holds.
constexpr int64_t kTooManyDigits = 40;

// Cuts the leading digits, possibly none, off `text`. The result points into the same buffer.
std::string_view TakeDigits(std::string_view& text) {
    const size_t count = std::min(text.find_first_not_of("0123456789"), text.size());
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

/// The power of ten that follows "e", or 0 when no digits follow it (as in "12e").
std::optional<int64_t> TakeExponent(std::string_view& text) {
    if (!text.starts_with('e') && !text.starts_with('E')) return 0;
    std::string_view rest = text.substr(1);
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+')) rest.remove_prefix(1);
    // An unsigned type makes `from_chars` refuse a second sign, so "e+-5" is no exponent. At 32
    // bits it can also be negated as an `int64_t` without overflow.
    uint32_t power = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), power);
    // `text` is still untouched here, so the "e" stays in what follows the number.
    if (result.ec == std::errc::invalid_argument) return 0;
    if (result.ec != std::errc()) return std::nullopt;
    text.remove_prefix(result.ptr - text.data());
    return negative ? -int64_t{power} : int64_t{power};
}

}  // namespace

// Joins the digits on both sides of the point, then shifts by the exponent less the fraction's
// length: "1.5e3" gives "15" and a shift of 3 - 1 = 2, hence "1500". "2.50" gives "250" and a
// shift of -2, and fails because the "50" to be cut is not all zeros.
std::optional<StringUtils::WholeNumberText> StringUtils::WholeDigits(std::string_view text) {
    std::string_view rest = text;
    if (rest.starts_with('+') && !rest.starts_with("+-")) rest.remove_prefix(1);
    const bool negative = rest.starts_with('-');
    if (negative) rest.remove_prefix(1);
    std::string digits(TakeDigits(rest));
    size_t fractionLength = 0;
    if (rest.starts_with('.')) {
        rest.remove_prefix(1);
        const std::string_view fraction = TakeDigits(rest);
        digits += fraction;
        fractionLength = fraction.size();
    }
    const std::optional<int64_t> exponent = TakeExponent(rest);
    if (digits.empty() || !exponent) return std::nullopt;
    // Without its leading zeros, a zero is an empty text whatever its exponent, and the length
    // check below counts only significant digits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const int64_t shift = *exponent - static_cast<int64_t>(fractionLength);
    if (shift < 0) {
        // The digits behind the decimal point must all be zeros.
        const size_t kept = digits.size() - std::min<uint64_t>(-shift, digits.size());
        if (digits.find_first_not_of('0', kept) != std::string::npos) return std::nullopt;
        digits.resize(kept);
    } else if (!digits.empty()) {
        // Checked before the zeros are appended: "1e4000000000" would otherwise ask for four
        // billion characters.
        if (shift + static_cast<int64_t>(digits.size()) > kTooManyDigits) return std::nullopt;
        digits.append(shift, '0');
    }
    // Zero has no sign: "-0" is 0 for an unsigned type too.
    if (digits.empty()) {
        digits.push_back('0');
    } else if (negative) {
        digits.insert(digits.begin(), '-');
    }
    // `rest` still points into `text`, so the distance counts the sign, point and exponent too.
    return WholeNumberText{digits, static_cast<size_t>(rest.data() - text.data())};
}

bool StringUtils::EndsANumber(std::string_view rest) {
    const size_t blanks = std::min(rest.find_first_not_of(kWhitespace), rest.size());
    if (blanks == rest.size()) return true;
    if (blanks == 0) return false;
    // The word after the blanks must not start a number, as "000" in "1 000" or "-5" in "1 -5".
    const std::string_view word = rest.substr(blanks);
    const size_t first = std::min(word.find_first_not_of("+-."), word.size());
    return first == word.size() || !std::isdigit(static_cast<unsigned char>(word[first]));
}

bool StringUtils::IsUnit(std::string_view rest) {
    // Blanks are dropped at the end but not in front: "mb " is a unit, " mb" is not.
    const std::string_view unit = rest.substr(0, rest.find_last_not_of(kWhitespace) + 1);
    const auto isUnitCharacter = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '%';
    };
    return !unit.empty() && std::ranges::all_of(unit, isUnitCharacter);
}

// When everything is trimmed, the front search gives `npos`, clamped to the length, and the back
// search `npos`, which plus 1 wraps to 0; both leave an empty text. An empty `trimChars` trims
// nothing.
std::string StringUtils::Trim(std::string_view text, std::string_view trimChars, bool front,
                              bool back) {
    if (front) text.remove_prefix(std::min(text.find_first_not_of(trimChars), text.size()));
    if (back) text = text.substr(0, text.find_last_not_of(trimChars) + 1);
    return std::string(text);
}

uint32_t StringUtils::CountTokens(std::string_view text, std::string_view delimiters) {
    const auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
    return static_cast<uint32_t>(std::ranges::count_if(text, isDelimiter)) + 1;
}

// A delimiter at the end still opens a token: "a," split at "," gives "a" and "".
std::vector<std::string> StringUtils::Tokenize(std::string_view text, std::string_view delimiters,
                                               std::string_view trimChars) {
    std::vector<std::string> tokens;
    while (true) {
        const size_t end = text.find_first_of(delimiters);
        tokens.push_back(Trim(text.substr(0, end), trimChars));
        if (end == std::string_view::npos) return tokens;
        text.remove_prefix(end + 1);
    }
}

// Both "70000", which does not fit, and "-1", whose sign an unsigned type refuses, throw.
std::vector<uint16_t> StringUtils::TokenizeUint16(std::string_view text,
                                                  std::string_view delimiters,
                                                  std::string_view trimChars) {
    return ToNumbers<uint16_t>(Tokenize(text, delimiters, trimChars));
}

std::vector<uint32_t> StringUtils::TokenizeUint32(std::string_view text,
                                                  std::string_view delimiters,
                                                  std::string_view trimChars) {
    return ToNumbers<uint32_t>(Tokenize(text, delimiters, trimChars));
}

std::vector<double> StringUtils::TokenizeDouble(std::string_view text, std::string_view delimiters,
                                                std::string_view trimChars) {
    return ToNumbers<double>(Tokenize(text, delimiters, trimChars));
}

std::vector<float> StringUtils::TokenizeFloat(std::string_view text, std::string_view delimiters,
                                              std::string_view trimChars) {
    return ToNumbers<float>(Tokenize(text, delimiters, trimChars));
}

}  // namespace kav
