#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kav {

// Bitmaps of 64-bit words: bit i is bit i mod 64 of word i / 64.

inline constexpr size_t kWordBits = 64;

constexpr size_t WordsFor(size_t numBits) { return (numBits + kWordBits - 1) / kWordBits; }
constexpr uint64_t BitOf(size_t index) { return uint64_t{1} << index % kWordBits; }

inline bool HasBit(std::span<const uint64_t> words, size_t index) {
    return (words[index / kWordBits] & BitOf(index)) != 0;
}

inline void SetBit(std::span<uint64_t> words, size_t index) {
    words[index / kWordBits] |= BitOf(index);
}

/// Visits the set bits ascending, numbered from `first`.
template <class Visitor>
void ForEachBit(uint64_t word, size_t first, Visitor&& visit) {
    for (; word != 0; word &= word - 1) visit(first + std::countr_zero(word));
}

/// Visits the set bits from `from` up to, not including, `to`.
template <class Visitor>
void ForEachBitIn(std::span<const uint64_t> words, size_t from, size_t to, Visitor&& visit) {
    for (size_t w = from / kWordBits; w < WordsFor(to); ++w) {
        uint64_t word = words[w];
        if (w == from / kWordBits) word &= ~(BitOf(from) - 1);
        if (w == to / kWordBits) word &= BitOf(to) - 1;
        ForEachBit(word, w * kWordBits, visit);
    }
}

/// The compiler's vector type of `kWords` 64-bit words, behind `WideWord`.
template <size_t kWords>
struct WordVector {
    typedef uint64_t Type __attribute__((vector_size(kWords * sizeof(uint64_t))));
};

/// A few words that are worked on at once, in vector registers where there are any.
template <size_t kWords>
struct alignas(kWords * sizeof(uint64_t)) WideWord {
    static constexpr size_t kBits = kWords * kWordBits;

    // Spelled out, a copy is one vector move. It also makes the type travel through memory in a
    // call, on which code compiled for different processors (Cpu.h) agrees.
    WideWord() = default;
    WideWord(const WideWord& other) : words(other.words) {}
    WideWord& operator=(const WideWord& other) {
        words = other.words;
        return *this;
    }

    void operator&=(const WideWord& other) { words &= other.words; }
    void operator|=(const WideWord& other) { words |= other.words; }
    void operator^=(const WideWord& other) { words ^= other.words; }
    void Flip(size_t index) { words[index / kWordBits] ^= BitOf(index); }

    bool IsZero() const {
        uint64_t any = 0;
        for (size_t w = 0; w < kWords; ++w) any |= words[w];
        return any == 0;
    }

    typename WordVector<kWords>::Type words = {};
};

/// Mirrors 64 by 64 bits in the diagonal, in each word of the `WideWord` separately: bit j of entry
/// i trades places with bit i of entry j. It swaps the off-diagonal quarters, then their quarters.
template <size_t kHalf = kWordBits / 2, size_t kWords>
void Transpose(std::array<WideWord<kWords>, kWordBits>& square) {
    constexpr uint64_t kLowHalves = ~uint64_t{0} / (BitOf(kHalf) + 1);
    for (size_t first = 0; first < kWordBits; first += 2 * kHalf) {
        for (size_t i = first; i < first + kHalf; ++i) {
            auto& upper = square[i].words;
            auto& lower = square[i + kHalf].words;
            const auto difference = ((upper >> kHalf) ^ lower) & kLowHalves;
            upper ^= difference << kHalf;
            lower ^= difference;
        }
    }
    if constexpr (kHalf > 1) Transpose<kHalf / 2>(square);
}

}  // namespace kav
