#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "qtils/Failure.h"
#include "qtils/StringUtils.h"

namespace kav {

/// Text values under case-insensitive keys. A value list "[a|b]" makes it describe several runs
/// (instances), and the linked lists "{a|b}" vary together; `DetermineNumInsts` counts them.
class Config {
public:
    /// A required key is absent. The text is the key as the caller wrote it.
    struct key_not_found : Failure {
        using Failure::Failure;
    };

    /// A file cannot be read or written. The text is its name.
    struct file_not_found : Failure {
        using Failure::Failure;
    };

    Config() = default;
    Config(const std::string& fileName, std::string delimiter, std::string comment,
           std::string endMarker);

    /// Adds the file's keys to those present; a key set again takes the later value.
    void ReadFile(const std::string& fileName);
    void WriteFile(const std::string& fileName) const;
    friend std::istream& operator>>(std::istream& in, Config& config);
    friend std::ostream& operator<<(std::ostream& out, const Config& config);

    bool KeyExists(std::string_view key) const { return Find(key) != nullptr; }

    /// A required setting: a text, a bool or any kind of number.
    template <class T>
    T Read(std::string_view key) const {
        const std::string* value = Find(key);
        if (value == nullptr) throw key_not_found(std::string(key));
        return String_as_T<T>(*value, key);
    }

    template <class T>
    T Read(std::string_view key, const std::type_identity_t<T>& fallback) const {
        return KeyExists(key) ? Read<T>(key) : fallback;
    }

    /// A required number from `low` to `high`. The failure names the range and `alsoTakes`, the
    /// words that the key takes besides such a number.
    template <class T>
    T ReadWithin(std::string_view key, T low, T high, std::string_view alsoTakes = {}) const {
        const std::string* value = Find(key);
        if (value == nullptr) throw key_not_found(std::string(key));
        const std::optional<T> number = ToNumber<T>(*value);
        if (!number || *number < low || *number > high) {
            throw BadNumber(key, *value, RangeText(low, high, alsoTakes), std::is_integral_v<T>);
        }
        return *number;
    }

    /// A switch written as a number: 1 is on and 0 off, and any other value is a failure that
    /// names both. Absent, it is `fallback`.
    bool ReadSwitch(std::string_view key, bool fallback) const {
        return KeyExists(key) ? ReadWithin<uint32_t>(key, 0, 1) == 1 : fallback;
    }

    /// The value is a text or an integer.
    template <class T>
    void Set(std::string_view key, const T& value) {
        Store(key, T_as_string(value));
    }

    /// The key must be given in lower case.
    void Remove(const std::string& key) { entries.erase(key); }
    void Clear() { entries.clear(); }

    /// Call it once, after all files have been read.
    void DetermineNumInsts();
    uint32_t GetNumInstances() const { return numInstances; }

    /// A copy in which every list is replaced by one of its items. Instances count from 0, and
    /// the key that sorts first varies fastest.
    Config GetInstance(uint32_t index) const;
    static uint32_t CountNumVals(std::string_view value);

    /// A value that is no number that fits a numeric `T`, as `StringUtils::ReadNumber` reads one,
    /// is a failure, which names `key` and the range of `T`. An integer `T` needs a whole number,
    /// which may be written as "1.5e3".
    template <class T>
    static T String_as_T(const std::string& value, std::string_view key = {}) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return IsTrue(value, key);
        } else {
            const std::optional<T> number = ToNumber<T>(value);
            if (!number) {
                using Limits = std::numeric_limits<T>;
                throw BadNumber(key, value, RangeText(Limits::lowest(), Limits::max()),
                                std::is_integral_v<T>);
            }
            return *number;
        }
    }

    template <class T>
    static std::string T_as_string(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else {
            return std::string(value);
        }
    }

    static void Trim(std::string& text);
    static void StrToLower(std::string& text);
    static void StrToUpper(std::string& text);

private:
    class Parser;

    /// A yes/no word in any case, or a whole number (0 is no); nothing is yes. Any other value is
    /// a failure that names `key`.
    static bool IsTrue(const std::string& value, std::string_view key);
    /// `whole` tells that the key takes only whole numbers, which the failure then says of a
    /// value such as "1.5".
    static Failure BadNumber(std::string_view key, std::string_view value, std::string_view range,
                             bool whole);

    template <class T>
    static std::optional<T> ToNumber(const std::string& value) {
        return StringUtils::ReadNumber<T>(value);
    }

    /// "0 to 255", and the other words that a key takes.
    template <class T>
    static std::string RangeText(T low, T high, std::string_view alsoTakes = {}) {
        std::string text = NumberText(low) + " to " + NumberText(high);
        if (!alsoTakes.empty()) text.append(", or ").append(alsoTakes);
        return text;
    }

    template <class T>
    static std::string NumberText(T number) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(number);
        } else {
            return RealText(number);
        }
    }
    static std::string RealText(double number);

    const std::string* Find(std::string_view key) const;
    void Store(std::string_view key, std::string value);

    std::string delimiter = "=";
    std::string comment = "#";
    std::string endMarker = "EndConfig";
    std::map<std::string, std::string> entries;
    bool hasLinkedGroup = false;
    uint32_t numInstances = 1;
    uint32_t linkedGroupLength = 0;
};

}  // namespace kav
