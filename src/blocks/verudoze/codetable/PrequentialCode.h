#pragma once

#include <cstdint>
#include <span>

// The prequential code: the Krichevsky-Trofimov code of a sequence of code uses. It learns the
// usages as it goes, so a table need not store them. All logarithms have base 2.

namespace kav {

/// Windschitl's approximation; 0 for an argument that is not positive.
double LogGamma(double x);
double LogFactorial(uint32_t n);
/// For odd `n`. Up to 600 it has six significant digits, and published sizes depend on that.
double LogDoubleFactorial(uint32_t n);

/// Adds up the usages of a table's codes to the size of the data that they encode.
class PrequentialSum {
public:
    void Add(std::span<const uint32_t> usages);
    /// In bits. Unused codes count towards `numCodes`, whether they were added or not.
    double GetSize(uint32_t numCodes) const;

private:
    uint64_t mNumUses = 0;
    double mLearnt = 0;  ///< The bits that the repeated use of each code saves.
};

/// The bits saved when, in a table with these totals, `both` of the uses of two codes become uses
/// of one new code, and all other usages stay as they are.
double CalcGainOfMerge(uint64_t numUses, uint32_t numCodes, uint32_t first, uint32_t second,
                       uint32_t both);

}  // namespace kav
