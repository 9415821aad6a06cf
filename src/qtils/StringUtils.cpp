#include "qtils/StringUtils.h"

#include <algorithm>

#include "qtils/Failure.h"
#include "qtils/Format.h"

namespace kav {
namespace {

template <class Number>
std::vector<Number> ToNumbers(const std::vector<std::string>& tokens) {
    std::vector<Number> numbers;
    for (const std::string& token : tokens) {
        const std::optional<Number> number = StringUtils::LeadingNumber<Number>(token);
        if (!number && !StringUtils::Trim(token).empty()) {
            throw Failure(Format("Expected a number within range, but found '%s'.", token));
        }
        numbers.push_back(number.value_or(0));
    }
    return numbers;
}

}  // namespace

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
