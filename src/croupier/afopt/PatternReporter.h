#pragma once

#include <span>
#include <vector>

#include "croupier/afopt/Output.h"

namespace kav::Afopt {

/// The binomial coefficient, for n below 64.
uint64_t get_combnum(size_t n, size_t r);

/// Keeps the prefix that a run is growing, reports patterns that begin with it to the sink, and
/// counts them.
class PatternReporter {
public:
    PatternReporter(Output& sink, size_t maxLength);

    std::span<const Item> GetPrefix() const { return {gpheader_itemset.data(), gndepth}; }
    size_t GetDepth() const { return gndepth; }
    void Push(Item item) { gpheader_itemset[gndepth++] = item; }
    void PopTo(size_t depth) { gndepth = depth; }

    void OutputPrefix(Counts counts) {
        Count(gndepth, 1);
        mSink.printSet(GetPrefix(), counts);
    }

    /// The prefix plus one item.
    void OutputOnePattern(const ITEM_COUNTER& item);
    /// The prefix plus the items whose index has its bit in the mask.
    void OutputCombination(std::span<const ITEM_COUNTER> items, uint32_t mask, Counts counts);
    /// The prefix plus each subset of a chain, with the counts of the subset's deepest item.
    void OutputSinglePath(std::span<const ITEM_COUNTER> path);

    /// Fails when the subsets of a frequent set of this length are already too many to count.
    static void RequireCountable(size_t length);

    const RunSummary& GetSummary() const { return mSummary; }

private:
    [[noreturn]] static void FailOnTooMany();

    void Count(size_t length, uint64_t number) {
        mSummary.gppat_counters[length] += number;
        mSummary.gntotal_patterns += number;
        if (mSummary.gntotal_patterns < number) FailOnTooMany();
    }

    void Tally(size_t length, uint32_t support, uint64_t number);
    void OutputSubsets(std::span<const ITEM_COUNTER> path);
    void TallySubsets(std::span<const ITEM_COUNTER> path);

    Output& mSink;
    bool mOnlyCounts;
    std::vector<Item> gpheader_itemset;
    size_t gndepth = 0;
    RunSummary mSummary;
};

}  // namespace kav::Afopt
