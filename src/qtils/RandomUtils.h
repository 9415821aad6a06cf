#pragma once

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace kav {

/// The one source of pseudo-random numbers, on the C library's generator: one seed reproduces a
/// whole run. Nothing seeds it but the `Init` calls. For the main thread only.
class RandomUtils {
public:
    /// Both return the seed; the second takes it from the clock (`TimeUtils::Now`).
    static uint32_t Init(uint32_t seed);
    static uint32_t Init();
    /// Takes a seed that differs also between calls, and between runs, within one second, and
    /// returns it. It is never 0, which asks for a fresh seed where a seed can be set.
    static uint32_t InitUnpredictably();

    static bool UniformBool(float probability);

    // An integer below `n`, which must be at least 1.
    static uint8_t UniformUint8(uint8_t n);
    static uint16_t UniformUint16(uint16_t n);
    static uint32_t UniformUint32(uint32_t n);
    static uint64_t UniformUint64(uint64_t n);

    // The upper end itself can come out.
    static float UniformFloatRange(float low, float high);
    static float UniformFloat(float max) { return UniformFloatRange(0, max); }
    static double UniformDoubleRange(double low, double high);
    static double UniformDouble(double max) { return UniformDoubleRange(0, max); }

    static double NormalDouble();

    /// The (to - from) / step values from, from + step, ...
    static std::vector<uint32_t> GenerateOrderedList(uint32_t from, uint32_t to, uint32_t step = 1);
    static std::vector<uint32_t> GeneratePermutedList(uint32_t from, uint32_t to,
                                                      uint32_t step = 1);

    /// Shuffles a vector or a span by as many random swaps as it has elements.
    template <class Array>
    static void PermuteArray(Array&& array) {
        const auto size = static_cast<uint32_t>(std::size(array));
        for (uint32_t i = 0; i < size; ++i) {
            const uint32_t first = UniformUint32(size);
            const uint32_t second = UniformUint32(size);
            if (first != second) std::ranges::swap(array[first], array[second]);
        }
    }

    template <class Array>
    static auto UniformChoose(const Array& array) {
        return array[UniformUint32(static_cast<uint32_t>(std::size(array)))];
    }

private:
    static inline bool mSecondNormalDouble = false;  ///< Whether a spare normal value is waiting.
    static inline double mNormalDouble2 = 0;
};

}  // namespace kav
