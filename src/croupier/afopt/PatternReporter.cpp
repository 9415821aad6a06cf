/*
 * Reports patterns that extend a shared prefix, by pushing items on it, sending it to the sink and
 * restoring the old depth. For a sink that only counts, combinations and chains leave the prefix
 * alone and are tallied as numbers by length and support. Both ways feed the same summary, whose
 * total is checked for overflow.
 */
#include "croupier/afopt/PatternReporter.h"

#include <array>
#include <bit>

namespace kav::Afopt {
namespace {

constexpr size_t kCounterBits = 64;

constexpr auto kPascalTriangle = [] {
    std::array<std::array<uint64_t, kCounterBits>, kCounterBits> rows{};
    for (size_t n = 0; n < kCounterBits; ++n) {
        rows[n][0] = 1;
        // For r = n the value above is still 0 from the initialization, which makes the last entry
        // 1.
        for (size_t r = 1; r <= n; ++r) rows[n][r] = rows[n - 1][r - 1] + rows[n - 1][r];
    }
    return rows;
}();

}  // namespace

uint64_t get_combnum(size_t n, size_t r) { return kPascalTriangle[n][r]; }

PatternReporter::PatternReporter(Output& sink, size_t maxLength)
    : mSink(sink), mOnlyCounts(sink.OnlyCounts()), gpheader_itemset(maxLength) {
    mSummary.gppat_counters.resize(maxLength + 1);
}

void PatternReporter::RequireCountable(size_t length) {
    // 64 items have 2^64 - 1 non-empty subsets, the most that the total can hold. The limit also
    // keeps a chain's indexes within rows 0 to 63 of the table.
    if (length > kCounterBits) FailOnTooMany();
}

void PatternReporter::FailOnTooMany() {
    throw OperationFailure("AfoptMiner", "There are more frequent item sets than can be counted.",
                           "raise the minimum support, or mine closed sets");
}

void PatternReporter::Tally(size_t length, uint32_t support, uint64_t number) {
    Count(length, number);
    mSink.CountSets(length, support, number);
}

void PatternReporter::OutputOnePattern(const ITEM_COUNTER& item) {
    Push(item.item);
    OutputPrefix(item.counts);
    --gndepth;
}

void PatternReporter::OutputCombination(std::span<const ITEM_COUNTER> items, uint32_t mask,
                                        Counts counts) {
    if (mOnlyCounts) return Tally(gndepth + std::popcount(mask), counts.support, 1);
    const size_t depth = gndepth;
    // Each turn takes the lowest set bit and clears it: 0b101 pushes items 0 and 2.
    for (; mask != 0; mask &= mask - 1) Push(items[std::countr_zero(mask)].item);
    OutputPrefix(counts);
    PopTo(depth);
}

void PatternReporter::OutputSinglePath(std::span<const ITEM_COUNTER> path) {
    RequireCountable(gndepth + path.size());
    mOnlyCounts ? TallySubsets(path) : OutputSubsets(path);
}

void PatternReporter::OutputSubsets(std::span<const ITEM_COUNTER> path) {
    for (size_t i = 0; i < path.size(); ++i) {
        Push(path[i].item);
        OutputPrefix(path[i].counts);
        OutputSubsets(path.subspan(i + 1));
        --gndepth;
    }
}

void PatternReporter::TallySubsets(std::span<const ITEM_COUNTER> path) {
    for (size_t deepest = 0; deepest < path.size(); ++deepest) {
        for (size_t above = 0; above <= deepest; ++above) {
            // The other items are chosen from those before the deepest: index 2 gives 1, 2 and 1
            // subsets of one, two and three items.
            Tally(gndepth + above + 1, path[deepest].counts.support, get_combnum(deepest, above));
        }
    }
}

}  // namespace kav::Afopt
