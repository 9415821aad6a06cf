#pragma once

#include <cstdint>
#include <iosfwd>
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

    /// A value that does not begin with a number that fits a numeric `T` is a failure, which
    /// names `key`. An integer `T` needs a whole number, which may be written as "1.5e3".
    template <class T>
    static T String_as_T(const std::string& value, std::string_view key = {}) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return IsTrue(value, key);
        } else {
            const std::optional<T> number = std::is_integral_v<T>
                                                ? StringUtils::LeadingWholeNumber<T>(value)
                                                : StringUtils::LeadingNumber<T>(value);
            if (!number) throw BadNumber(key, value);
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
    static Failure BadNumber(std::string_view key, std::string_view value);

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
