#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "qtils/Format.h"
#include "qtils/LineScanner.h"

namespace kav {

/// Reads the values of a file's header fields whole, and refuses one that its field does not
/// take, naming the field, the value, the file and the line:
///     Damaged header: the field sepRows is '2', but it takes 0 or 1.
/// For a file whose other failures begin with their operation, these do too.
class HeaderFields {
public:
    explicit HeaderFields(const LineReader& reader, std::string_view operation = {})
        : mReader(reader), mOperation(operation) {}

    /// `takes` completes "but it takes", as in "0 or 1".
    Failure Damaged(std::string_view key, std::string_view value, std::string_view takes) const;

    /// A field that is not known, or not in its place: `found` comes where `expected` belongs.
    Failure Misplaced(std::string_view found, std::string_view expected) const;

    /// The whole value is a number of the type: not empty, not negative, nothing after it.
    template <class Number>
    Number Count(std::string_view key, std::string_view value) const {
        if (const std::optional<Number> number = ParseNumber<Number>(value)) return *number;
        constexpr uint64_t kLargest = std::numeric_limits<Number>::max();
        const bool bounded = kLargest < std::numeric_limits<uint64_t>::max();
        throw Damaged(key, value, bounded ? Format("a count up to %lu", kLargest) : "a count");
    }

    /// The value is 0 or 1, and nothing else.
    bool Flag(std::string_view key, std::string_view value) const;

private:
    Failure Refusal(const std::string& message) const;

    const LineReader& mReader;
    std::string_view mOperation;
};

}  // namespace kav
