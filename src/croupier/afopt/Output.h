#pragma once

#include <span>

#include "croupier/afopt/ItemCounter.h"

namespace kav::Afopt {

/// What a run has reported.
struct RunSummary {
    uint64_t gntotal_patterns = 0;
    std::vector<uint64_t> gppat_counters;  ///< Per length.

    /// 0 without patterns.
    size_t GetMaxPatternLength() const;
    /// Prints the number of patterns of each length, one per line.
    void PrintSummary() const;
};

/// The sink of one run. The engine sets `hasSepNumRows`, calls `printParameters`, hands over the
/// patterns, and ends with `finished`.
class Output {
public:
    virtual ~Output() = default;

    virtual bool isOpen() const { return true; }
    virtual void printParameters() {}
    /// The items stand in the order in which the growth chose them.
    virtual void printSet(std::span<const Item> items, Counts counts) = 0;
    virtual void finished(const RunSummary&) { mFinished = true; }
    bool isFinished() const { return mFinished; }

    /// A sink that does not look at the items may be given patterns by the number instead.
    virtual bool OnlyCounts() const { return false; }
    virtual void CountSets(size_t /*length*/, uint32_t /*support*/, uint64_t /*number*/) {}

    /// Whether a pattern's number of rows can differ from its support.
    bool hasSepNumRows = false;

private:
    bool mFinished = false;
};

}  // namespace kav::Afopt
