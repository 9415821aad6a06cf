#pragma once

#include <cmath>
#include <cstdint>

namespace kav {

/// What covering a database with a code table comes to. Sizes are in bits.
struct CoverStats {
    uint64_t usgCountSum = 0;    ///< All usages together: the total behind every code length.
    double encDbSize = 0;        ///< The database, encoded with the table.
    double encCTSize = 0;        ///< The table itself.
    double size = 0;             ///< Their sum, which the compressors minimise.
    uint32_t numSetsUsed = 0;    ///< Elements with a usage above 0.
    uint32_t alphItemsUsed = 0;  ///< Items whose singleton code has a usage above 0.
    uint64_t treeNodeCount = 0;  ///< Only for the table that measures a cover tree.
};

/// What a new table's own size starts as: nothing, or the size of the standard code table. An
/// empty start leaves that size out of every later size too, and so changes no decision.
enum class CTInitType { Empty = 0, Standard = 1 };

inline double Log2(double x) { return std::log(x) * 1.4426950408889634; }

/// The length of a code that is used `count` times out of `total`; infinite for a count of 0.
inline double CalcCodeLength(uint32_t count, uint64_t total) {
    // Subtracting from 0 keeps the length of a certain code from being printed as "-0".
    return 0 - Log2(static_cast<double>(count) / static_cast<double>(total));
}

/// The length of the universal code for a positive integer.
double UniversalCodeLength(uint32_t n);

double RoundToSignificantDigits(double value, int digits);

/// Whether `size` is really smaller than `other`. Sizes that differ by rounding alone are equal, so
/// that no result depends on the compiler. Every compressor decides by this: a candidate stays when
/// `IsSmaller(after, before)`, a deletion unless `IsSmaller(before, after)`.
inline bool IsSmaller(double size, double other) {
    constexpr double kRelativeTolerance = 1e-12;
    if (std::isinf(other)) return size < other;
    return size < other - std::abs(other) * kRelativeTolerance;
}

/// A size that only rounding took below zero is 0. `scale` is the size of the terms whose
/// difference it is.
inline double WithoutRoundingDebt(double size, double scale) {
    constexpr double kRelativeError = 1e-9;
    return size <= 0 && -size <= scale * kRelativeError ? 0 : size;
}

}  // namespace kav
