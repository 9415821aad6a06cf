/*
 * Tallies patterns instead of listing them. Single sets and whole batches of equal length and
 * support both go through `CountSets`, so they add up in one histogram, which `finished` hands
 * over before it calls the base class.
 */
#pragma once

#include "croupier/Croupier.h"
#include "croupier/afopt/Output.h"
#include "zaro/db/Database.h"

namespace kav::Afopt {

/// Counts the patterns per length or per support, and hands the counts to the croupier at the end.
class HistogramOut final : public Output {
public:
    // The extra slot is there because indexes start at 0: lengths up to 12 need 13 slots.
    HistogramOut(const Database& db, Croupier& croupier, bool byLength)
        : mCroupier(croupier),
          mByLength(byLength),
          mHistogram(size_t{byLength ? db.GetMaxSetLength() : db.GetNumTransactions()} + 1) {}

    const Histogram& GetHistogram() const { return mHistogram; }

    void printSet(std::span<const Item> items, Counts counts) override {
        CountSets(items.size(), counts.support, 1);
    }

    bool OnlyCounts() const override { return true; }
    // A batch of 6 sets of length 2 and support 40 adds 6 to slot 2 when counting by length, and
    // to slot 40 otherwise.
    void CountSets(size_t length, uint32_t support, uint64_t number) override {
        mHistogram.at(mByLength ? length : support) += number;
    }

    void finished(const RunSummary& summary) override {
        mCroupier.HistogramMiningIsHistoryCBFunc(mHistogram);
        Output::finished(summary);
    }

private:
    Croupier& mCroupier;
    bool mByLength;
    Histogram mHistogram;
};

}  // namespace kav::Afopt
