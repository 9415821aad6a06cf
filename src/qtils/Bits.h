#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kav {

// Bitmaps of 64-bit words: bit i is bit i mod 64 of word i / 64.

inline constexpr size_t kWordBits = 64;

constexpr size_t WordsFor(size_t numBits) { return (numBits + kWordBits - 1) / kWordBits; }
constexpr uint64_t BitOf(size_t index) { return uint64_t{1} << index % kWordBits; }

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

template <size_t kWords>
struct WordVector {
    typedef uint64_t Type __attribute__((vector_size(kWords * sizeof(uint64_t))));
};

/// A few words that are worked on at once, in vector registers where there are any. Pass it by
/// reference only: how a vector travels by value depends on the instructions in use (Cpu.h).
template <size_t kWords>
struct alignas(kWords * sizeof(uint64_t)) WideWord {
    static constexpr size_t kBits = kWords * kWordBits;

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

}  // namespace kav
