/*
 * Computes the code length of an integer, from a lazily built table up to 2000 and directly above
 * that, and rounds to significant digits.
 */
#include "zaro/CodeLength.h"

#include <array>

namespace kav {
namespace {

double ComputeUniversalCodeLength(uint32_t n) {
    constexpr double kLog2OfNormaliser = 1.51856736636;
    double length = kLog2OfNormaliser;
    // For 20 it adds about 4.32, 2.11 and 1.08, and stops at 0.11. For 0 the logarithm is minus
    // infinity, which leaves the constant alone.
    for (double term = Log2(n); term >= 1; term = Log2(term)) length += term;
    return length;
}

std::array<double, 2001> TabulateUniversalCode() {
    std::array<double, 2001> table{};
    for (uint32_t n = 0; n < table.size(); ++n) {
        table[n] = RoundToSignificantDigits(ComputeUniversalCodeLength(n), 6);
    }
    return table;
}

}  // namespace

double UniversalCodeLength(uint32_t n) {
    static const auto UNIVERSAL_CODE_TABLE = TabulateUniversalCode();
    return n < UNIVERSAL_CODE_TABLE.size() ? UNIVERSAL_CODE_TABLE[n]
                                           : ComputeUniversalCodeLength(n);
}

double RoundToSignificantDigits(double value, int digits) {
    if (value == 0) return 0;
    // With 6 digits, 1234.567 gets a scale of 100 and becomes 1234.57.
    const double scale = std::pow(10, digits - 1 - std::floor(std::log10(std::abs(value))));
    return std::round(value * scale) / scale;
}

}  // namespace kav
