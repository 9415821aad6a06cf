/*
 * Derives integers, fractions, normal values and shuffled lists from `std::rand`, whose hidden
 * state they share. The same seed therefore gives the same results only if the calls come in the
 * same order and each takes the same number of draws. Adding, dropping or swapping a draw changes
 * what follows it.
 */
#include "qtils/RandomUtils.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

#include "qtils/Failure.h"
#include "qtils/TimeUtils.h"

namespace kav {
namespace {

// The scaling below relies on draws from 0 to 2^31 - 1, so a platform with another `RAND_MAX` is
// refused at compile time.
constexpr uint32_t kNumDrawValues = uint32_t{1} << 31;
static_assert(RAND_MAX == kNumDrawValues - 1);

/// The low `count` bits of one draw.
uint32_t DrawBits(int count) { return static_cast<uint32_t>(std::rand()) & ((1u << count) - 1); }

// Each draw is a statement of its own: the order of the draws is what a seed reproduces.
uint32_t DrawWord() {
    // One draw has just 31 bits, so three of them fill bits 0 to 11, 12 to 23 and 24 to 31.
    uint32_t word = DrawBits(12);
    word |= DrawBits(12) << 12;
    return word | DrawBits(8) << 24;
}

template <class Unsigned>
Unsigned Below(uint64_t value, Unsigned n) {
    if (n == 0) throw OperationFailure("RandomUtils", "There is nothing to choose from.");
    return static_cast<Unsigned>(value % n);
}

}  // namespace

uint32_t RandomUtils::Init(uint32_t seed) {
    std::srand(seed);
    return seed;
}

uint32_t RandomUtils::Init() { return Init(static_cast<uint32_t>(TimeUtils::Now())); }

uint32_t RandomUtils::InitUnpredictably() {
    std::random_device source;
    uint32_t seed = 0;
    while (seed == 0) seed = source();
    return Init(seed);
}

// For 0.25 the bound is 536870912, a quarter of the 2^31 possible draws; 0 is never true and 1
// always is.
bool RandomUtils::UniformBool(float probability) {
    return std::rand() < std::trunc(double{probability} * kNumDrawValues);
}

uint8_t RandomUtils::UniformUint8(uint8_t n) {
    // Scales the draw instead of taking a remainder: with `n` = 6, a draw of 2^30 gives 3. An `n`
    // of 0 gives 0, where the wider versions throw.
    return static_cast<uint8_t>(static_cast<uint64_t>(std::rand()) * n / kNumDrawValues);
}

uint16_t RandomUtils::UniformUint16(uint16_t n) {
    const uint32_t low = DrawBits(8);
    return Below(low | DrawBits(8) << 8, n);
}

uint32_t RandomUtils::UniformUint32(uint32_t n) { return Below(DrawWord(), n); }

uint64_t RandomUtils::UniformUint64(uint64_t n) {
    // The high word needs its own statement, because the operands of `|` are evaluated in no fixed
    // order.
    const uint64_t high = DrawWord();
    return Below(high << 32 | DrawWord(), n);
}

float RandomUtils::UniformFloatRange(float low, float high) {
    // As a `float` the largest draws round up to 2^31, which makes the share 1 and lets `high`
    // come out.
    const float share = static_cast<float>(std::rand()) / static_cast<float>(kNumDrawValues);
    return static_cast<float>(low + double{std::abs(high - low)} * share);
}

double RandomUtils::UniformDoubleRange(double low, double high) {
    return low + std::rand() * (std::abs(high - low) * (1.0 / RAND_MAX));
}

// The polar method, which yields two values at a time.
double RandomUtils::NormalDouble() {
    // Hands out the spare value and clears the flag in one step; such a call takes no draws.
    if (std::exchange(mSecondNormalDouble, false)) return mNormalDouble2;
    while (true) {
        const double x = 2 * UniformDouble(1.0) - 1;
        const double y = 2 * UniformDouble(1.0) - 1;
        const double square = x * x + y * y;
        if (square >= 1) continue;
        const double scale = std::sqrt(-2 * std::log(square) / square);
        mNormalDouble2 = y * scale;
        mSecondNormalDouble = true;
        return x * scale;
    }
}

std::vector<uint32_t> RandomUtils::GenerateOrderedList(uint32_t from, uint32_t to, uint32_t step) {
    // The division drops a remainder: 0 to 10 by 3 gives the three values 0, 3 and 6. `step` must
    // not be 0, nor `to` lie below `from`, as the difference is unsigned.
    std::vector<uint32_t> list((to - from) / step);
    for (uint32_t i = 0; i < list.size(); ++i) list[i] = from + i * step;
    return list;
}

std::vector<uint32_t> RandomUtils::GeneratePermutedList(uint32_t from, uint32_t to, uint32_t step) {
    std::vector<uint32_t> list = GenerateOrderedList(from, to, step);
    PermuteArray(list);
    return list;
}

}  // namespace kav
