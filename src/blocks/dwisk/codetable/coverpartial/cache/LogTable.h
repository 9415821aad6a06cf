#pragma once

#include <cstdint>
#include <span>

namespace kav {

/// A number of bits in units of 2^-52. Sums of these are exact, in whatever order they are made.
__extension__ typedef __int128 FixedBits;

inline constexpr double kUnitsPerBit = 0x1p52;

inline FixedBits ToFixedBits(double bits) { return static_cast<FixedBits>(bits * kUnitsPerBit); }
inline double ToBits(FixedBits bits) { return static_cast<double>(bits) / kUnitsPerBit; }

/// Logarithms of counts in the units of `FixedBits`, the smaller ones looked up. That of 0 is 0.
class LogTable {
public:
    LogTable();

    int64_t operator()(uint64_t count) const {
        return count < mSmall.size() ? mSmall[count] : Compute(count);
    }

private:
    static int64_t Compute(uint64_t count);

    std::span<const int64_t> mSmall;
};

}  // namespace kav
