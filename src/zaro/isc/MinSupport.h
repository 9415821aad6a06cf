#pragma once

#include <cstdint>
#include <string>

namespace kav {

class Config;

/// A minimum support as the user gave it: a count, or a fraction of the transactions.
class MinSupport {
public:
    /// Of a fraction: the miners round up, the compressors that generate candidates down.
    enum class Rounding { Up, Down };

    /// A count of 1.
    MinSupport() = default;

    /// A number with "." that is at most 1 is a fraction; any other must be a whole number. A
    /// failure names `name`, the collection name that holds the text.
    static MinSupport FromTag(const std::string& text, const std::string& name);
    /// From `iscminsup` and `iscminsupmode`.
    static MinSupport FromConfig(const Config& config);

    /// The count for a database of this size; at least 1.
    uint32_t GetAbsolute(uint32_t numTransactions, Rounding rounding = Rounding::Up) const;

    /// For a file name. A fraction has two decimals, unless those would lose digits.
    std::string ToString() const;

private:
    MinSupport(double value, bool isFraction, std::string text);

    double mValue = 1;
    bool mIsFraction = false;
    std::string mText;
};

}  // namespace kav
