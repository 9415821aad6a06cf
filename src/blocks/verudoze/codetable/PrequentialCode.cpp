/*
 * Computes the size in bits of data coded with adaptive usages, and the gain of merging two codes,
 * from logarithms of factorials and gamma functions. A size is a normaliser, which depends on the
 * totals, less a term for each code's own usage. Small arguments come from tables that are filled
 * at start-up, larger ones from closed formulas. The gain is worked out directly from the totals
 * and the usages involved, without a pass over the other codes.
 */
#include "blocks/verudoze/codetable/PrequentialCode.h"

#include <array>
#include <numbers>
#include <numeric>

#include "zaro/CodeLength.h"

namespace kav {
namespace {

using std::numbers::log2e;

// The logarithm of 2 pi, and below it that of the gamma function at 0.5, which is the square root
// of pi.
constexpr double kLogOfTwoPi = 2.6514961294723185;
constexpr double kLogGammaOfHalf = 0.8257480647361592;

const auto LOG_FACTORIAL_TABLE = [] {
    std::array<double, 301> table{};
    double sum = 0;
    for (uint32_t n = 2; n < table.size(); ++n) {
        // The running sum stays unrounded and only the entries are rounded, so rounding errors do
        // not build up. Entries 0 and 1 keep the value 0, the logarithm of 1.
        sum += Log2(n);
        table[n] = RoundToSignificantDigits(sum, 12);
    }
    return table;
}();

/// An even number has the entry of the odd one after it.
const auto LOG_DOUBLE_FACTORIAL = [] {
    std::array<double, 601> table{};
    double sum = 0;
    for (uint32_t n = 2; n < table.size(); ++n) {
        // Each even step brings in the next odd factor: entries 4 and 5 both hold the logarithm of
        // 1 * 3 * 5 = 15.
        if (n % 2 == 0) sum += Log2(n + 1);
        table[n] = RoundToSignificantDigits(sum, 6);
    }
    return table;
}();

/// The bits that using one code this often saves.
double CalcLearnt(uint32_t usage) {
    // Zero needs its own case, as 2 * usage - 1 would wrap around. For 3 uses the result is
    // log2(15) - 3, about 0.907.
    return usage == 0 ? 0 : LogDoubleFactorial(2 * usage - 1) - usage;
}

/// Every change is measured with a pass over all usages, and nearly all of those are small.
const auto kLearnt = [] {
    // This must be defined after LOG_DOUBLE_FACTORIAL, which CalcLearnt reads here for usages up
    // to 300; from 301 on, the argument is 601 or more and the formula takes over.
    std::array<double, 2048> table{};
    for (uint32_t usage = 0; usage < table.size(); ++usage) table[usage] = CalcLearnt(usage);
    return table;
}();

/// The part of the size that depends on the totals alone.
double CalcNormaliser(uint64_t numUses, uint32_t numCodes) {
    // Every code starts with a weight of one half, so 4 codes add 2 to the number of uses.
    const double prior = numCodes / 2.0;
    return LogGamma(static_cast<double>(numUses) + prior) - LogGamma(prior);
}

double LogGammaOfUsage(uint32_t usage) { return LogGamma(usage + 0.5); }

}  // namespace

double LogGamma(double x) {
    if (x <= 0) return 0;
    // A code without uses arrives here as 0 + 0.5 and gets the constant instead of an
    // approximation.
    if (x == 0.5) return kLogGammaOfHalf;
    return 0.5 * (kLogOfTwoPi - Log2(x)) + x * (Log2(x + 1 / (12 * x - 0.1 / x)) - log2e);
}

double LogFactorial(uint32_t n) {
    if (n < LOG_FACTORIAL_TABLE.size()) return LOG_FACTORIAL_TABLE[n];
    return n * Log2(n) - n * log2e + 0.5 * Log2(2 * std::numbers::pi * n);  // Stirling
}

double LogDoubleFactorial(uint32_t n) {
    if (n < LOG_DOUBLE_FACTORIAL.size()) return LOG_DOUBLE_FACTORIAL[n];
    const uint32_t half = (n + 1) / 2;
    // Uses n!! = (n + 1)! / (2^half * half!). For n = 5, half is 3, and 720 / (8 * 6) = 15.
    return LogFactorial(n + 1) - half - LogFactorial(half);
}

void PrequentialSum::Add(std::span<const uint32_t> usages) {
    // The sum starts from a 64-bit value, so it is carried in 64 bits although the usages have 32.
    mNumUses = std::accumulate(usages.begin(), usages.end(), mNumUses);
    mLearnt =
        std::accumulate(usages.begin(), usages.end(), mLearnt, [](double sum, uint32_t usage) {
            return sum + (usage < kLearnt.size() ? kLearnt[usage] : CalcLearnt(usage));
        });
}

double PrequentialSum::GetSize(uint32_t numCodes) const {
    return CalcNormaliser(mNumUses, numCodes) - mLearnt;
}

double CalcGainOfMerge(uint64_t numUses, uint32_t numCodes, uint32_t first, uint32_t second,
                       uint32_t both) {
    // The value of both must not exceed either usage, or the subtractions wrap around. Two uses
    // become one, so 100 uses with 10 shared leave 90, while the number of codes grows by one. The
    // constant taken off at the end belongs to that extra code.
    const double before =
        CalcNormaliser(numUses, numCodes) - LogGammaOfUsage(first) - LogGammaOfUsage(second);
    const double after = CalcNormaliser(numUses - both, numCodes + 1) -
                         LogGammaOfUsage(first - both) - LogGammaOfUsage(second - both) -
                         LogGammaOfUsage(both);
    return before - after - kLogGammaOfHalf;
}

}  // namespace kav
