/*
 * Keeps settings as text under lowercase keys, and turns them into answers, error messages and
 * single instances. A value may be a list, and a configuration with lists stands for every
 * combination of their items. `DetermineNumInsts` counts these combinations and `GetInstance`
 * picks one by its index; both must treat the two kinds of list alike, or indices and count no
 * longer match. `Store` and `Find` both lower the key, which makes lookups ignore case.
 */
#include "qtils/Config.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <utility>

#include "qtils/FileWriter.h"
#include "qtils/Format.h"
#include "qtils/LineScanner.h"
#include "qtils/Word.h"

namespace kav {
namespace {

// The words are in lowercase because `IsTrue` lowers the value before it looks here. "1" is not
// among them and is accepted as a whole number.
constexpr Word<bool> kYesNoWords[] = {
    {"false", false}, {"f", false},   {"no", false}, {"n", false},  {"0", false}, {"none", false},
    {"off", false},   {"true", true}, {"t", true},   {"yes", true}, {"y", true},  {"on", true},
};

/// Whether the text, all of it, is a whole number that is not 0; nothing when it is no whole
/// number. It may be written as whole-number settings are ("+5", "2.0", "1e3").
std::optional<bool> WholeNumberIsNotZero(std::string_view text) {
    // The plus stays in front of a minus, so that "+-5" is not turned into "-5".
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    const std::optional<double> number = ParseNumber<double>(text);
    // Infinity equals its own truncation and would pass for a whole number without the test for
    // finite values.
    if (!number || !std::isfinite(*number) || *number != std::trunc(*number)) return std::nullopt;
    return *number != 0;
}

/// A value that took in the lines below it, shown on one line.
std::string OnOneLine(std::string_view value) {
    std::string shown;
    for (const char c : value) {
        if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Lists in "{" advance together as one group, while each list in "[" varies on its own.
bool IsLinkedList(std::string_view value) { return value.starts_with('{'); }
bool IsList(std::string_view value) { return value.starts_with('[') || IsLinkedList(value); }

std::string ListItem(std::string_view list, uint32_t index) {
    // Only the opening bracket is cut off here, so "[1|2|3]" gives "1", "2" and "3]", and the last
    // item loses its bracket below. The test of the index comes first and also covers an empty
    // vector, on which `back` must not be called.
    std::vector<std::string> items = StringUtils::Tokenize(list.substr(1), "|");
    if (index >= items.size()) throw Failure("Unknown value", std::string(list));
    // The last character closes the list, whatever it is.
    if (!items.back().empty()) items.back().pop_back();
    return items[index];
}

}  // namespace

Config::Config(const std::string& fileName, std::string delimiter, std::string comment,
               std::string endMarker)
    : delimiter(std::move(delimiter)),
      comment(std::move(comment)),
      endMarker(std::move(endMarker)) {
    ReadFile(fileName);
}

void Config::WriteFile(const std::string& fileName) const {
    std::ostringstream text;
    text << *this;
    try {
        // The qualifier is needed because the member function of the same name hides the free one.
        kav::WriteFile(fileName, fileName, [&](FileWriter& file) { file.Write(text.str()); });
    } catch (const Failure& failure) {
        throw file_not_found(fileName, failure.GetContext());
    }
}

std::ostream& operator<<(std::ostream& out, const Config& config) {
    for (const auto& [key, value] : config.entries) {
        out << key << ' ' << config.delimiter << ' ' << value << '\n';
    }
    return out;
}

// Lists of 3 and 2 values in "[" give 6 instances, and any number of "{" lists with 4 values
// multiply that by 4 just once. The product goes into `numInstances`, which is not reset here.
void Config::DetermineNumInsts() {
    for (const auto& [key, value] : entries) {
        if (!IsList(value)) continue;
        const uint32_t length = CountNumVals(value);
        const std::string context = Format("%s = %s", key, value);
        if (IsLinkedList(value)) {
            // The first linked list sets the length of the group and goes on to be multiplied in.
            // Later ones must have the same length and are then skipped.
            if (std::exchange(hasLinkedGroup, true)) {
                if (length == linkedGroupLength) continue;
                throw Failure("Linked Value Group Lengths Differ!", context);
            }
            linkedGroupLength = length;
        }
        // Dividing the limit tests for overflow before it can happen: with a length of 3, up to
        // 1431655765 instances may be there already.
        if (numInstances > std::numeric_limits<uint32_t>::max() / length) {
            throw Failure("The value lists give too many instances.", context);
        }
        numInstances *= length;
    }
}

// The index is read as a number with one digit per list, the first list having the lowest digit.
// For lists of 3 and 2 values, index 4 gives 4 % 3 = 1, then 4 / 3 = 1 and 1 % 2 = 1, so both take
// their item 1. An index past the count wraps around: 6 gives the same as 0.
Config Config::GetInstance(uint32_t index) const {
    const auto takeDigit = [&index](uint32_t radix) {
        // `exchange` returns the old index for the remainder while it stores the quotient for the
        // next list.
        return std::exchange(index, index / radix) % radix;
    };
    Config instance = *this;
    std::optional<uint32_t> linkedItem;
    for (const auto& [key, value] : entries) {
        if (IsLinkedList(value)) {
            // The group takes a single digit, at its first list, and the other linked lists reuse
            // it. This matches the single multiplication in `DetermineNumInsts`.
            if (!linkedItem) linkedItem = takeDigit(CountNumVals(value));
            instance.Set(key, ListItem(value, *linkedItem));
        } else if (IsList(value)) {
            instance.Set(key, ListItem(value, takeDigit(CountNumVals(value))));
        }
    }
    return instance;
}

uint32_t Config::CountNumVals(std::string_view value) {
    if (!IsList(value)) {
        throw OperationFailure("Config::CountNumVals", "Input does not seem to be a value-list.",
                               std::string(value));
    }
    return StringUtils::CountTokens(value, "|");
}

void Config::Trim(std::string& text) { text = StringUtils::Trim(text); }

void Config::StrToLower(std::string& text) {
    // `tolower` is undefined for negative values other than EOF, which a plain `char` can hold,
    // hence the cast to `unsigned char`.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void Config::StrToUpper(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool Config::IsTrue(const std::string& value, std::string_view key) {
    std::string word = value;
    StrToLower(word);
    // A key with nothing after it counts as switched on.
    if (word.empty()) return true;
    if (const std::optional<bool> yes = FindWord(kYesNoWords, word)) return *yes;
    // Numbers are tried after the words, so "7" and "-2" mean yes, while "2.5" is no whole number
    // and fails.
    if (const std::optional<bool> yes = WholeNumberIsNotZero(word)) return *yes;
    const std::string shown = OnOneLine(value);
    std::string text = Format("Setting '%s' takes yes or no, but is '%s'.", key, shown);
    // A line that joined the value is the likely cause, and in an editor it may look like none.
    if (shown != value) text += " A line without '=' below a setting goes on with its value.";
    throw Failure(text, AllowedWords(kYesNoWords, key, shown) + ", or a whole number");
}

// Builds the failure and returns it, leaving the throw to the caller. Where a whole number is
// needed, "2.5" is told so; text that is no number, or a whole number out of range, gets the
// general wording.
Failure Config::BadNumber(std::string_view key, std::string_view value, std::string_view range,
                          bool whole) {
    const std::optional<double> written = StringUtils::ReadNumber<double>(value);
    const bool fraction = whole && written && *written != std::trunc(*written);
    std::string text = Format("Setting '%s' %s within its range (%s), but is '%s'.", key,
                              fraction ? "takes a whole number" : "needs a number", range, value);
    const auto leading = StringUtils::SplitLeadingNumber<double>(value);
    if (leading && StringUtils::IsUnit(leading->rest)) {
        text += Format(" Write the number alone, without '%s'.", StringUtils::Trim(leading->rest));
    }
    return Failure(text, Format("%s = %s", key, value));
}

// "%g" keeps six significant digits, so 1234567 is shown as 1.23457e+06.
std::string Config::RealText(double number) { return Format("%g", number); }

// Gives a pointer to the stored text, not a copy, or null when the key is absent. The key is
// lowered but not trimmed, so it must come without surrounding spaces.
const std::string* Config::Find(std::string_view key) const {
    std::string lowered(key);
    StrToLower(lowered);
    const auto entry = entries.find(lowered);
    return entry == entries.end() ? nullptr : &entry->second;
}

void Config::Store(std::string_view key, std::string value) {
    std::string name = StringUtils::Trim(key);
    StrToLower(name);
    Trim(value);
    // A later value replaces an earlier one of the same key. The value is trimmed but keeps its
    // case.
    entries[name] = std::move(value);
}

}  // namespace kav
