#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "qtils/Failure.h"

namespace kav {

/// One entry of a family of names. A table of them drives the look-up in both directions and the
/// list of allowed words in a failure's context.
template <class Value>
struct Word {
    std::string_view text;
    Value value;
};

/// The value of the first entry with exactly this text.
template <class Value, size_t N>
constexpr std::optional<Value> FindWord(const Word<Value> (&words)[N], std::string_view text) {
    for (const Word<Value>& word : words) {
        if (word.text == text) return word.value;
    }
    return std::nullopt;
}

/// The text of the first entry with this value.
template <class Value, size_t N>
constexpr std::string_view TextOf(const Word<Value> (&words)[N], Value value,
                                  std::string_view fallback = {}) {
    for (const Word<Value>& word : words) {
        if (word.value == value) return word.text;
    }
    return fallback;
}

/// A failure's context for a word that is not in the table: "key = given; allowed: a, b, c".
/// The words of a table, in its order: "keep, store, zap".
template <class Value, size_t N>
std::string JoinWords(const Word<Value> (&words)[N]) {
    std::string joined;
    for (size_t i = 0; i < N; ++i) joined.append(i == 0 ? "" : ", ").append(words[i].text);
    return joined;
}

template <class Value, size_t N>
std::string AllowedWords(const Word<Value> (&words)[N], std::string_view key,
                         std::string_view given) {
    return std::string(key).append(" = ").append(given).append("; allowed: ") + JoinWords(words);
}

/// The value of a word from the setting `key`. Any other word is a failure: `unknown` and the word.
template <class Value, size_t N>
Value RequireWord(const Word<Value> (&words)[N], std::string_view text, std::string_view key,
                  std::string unknown) {
    if (const std::optional<Value> value = FindWord(words, text)) return *value;
    throw Failure(unknown.append(text), AllowedWords(words, key, text));
}

}  // namespace kav
