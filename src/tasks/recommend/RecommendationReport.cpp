/*
 * Prints a line for each row with its recommendation and keeps the counts for the totals. The
 * counts carry over from one `PrintRows` to the next, so a report can take in several folds before
 * `PrintTotals` is called.
 */
#include "tasks/recommend/RecommendationReport.h"

#include <algorithm>

#include "qtils/Format.h"

namespace kav {

void RecommendationReport::PrintRows(const DamagedDatabase& damaged,
                                     std::span<const Recommendation> recommendations) {
    // There must be a recommendation for every row, in row order. The printed numbers start at 0
    // again with each call.
    for (uint32_t row = 0; row < damaged.GetNumRows(); ++row) {
        PrintRow(row, damaged.GetRow(row), recommendations[row]);
        Count(damaged.GetRemoved()[row], recommendations[row]);
    }
}

void RecommendationReport::PrintTotals() const {
    Print("rcmNumCorrect=%d rcmNumRows=%d totNumMis=%d\n", mNumCorrect, mNumRecommendedRows,
          mNumMissing);
}

void RecommendationReport::PrintRow(uint32_t number, const ItemSet& row,
                                    const Recommendation& recommendation) const {
    const auto describe = [&](const ItemSet& set, double length) {
        return Format("%s in %.2f", set.ToString(mStyle == Style::WithUsage), length);
    };
    // Without a candidate the augmented length was never computed, so it is left out of the line.
    const std::string advice =
        recommendation.candidate
            ? "now with " + describe(*recommendation.candidate, recommendation.augmentedLength)
            : "nothing to recommend";
    Print("%d : %s %s\n", number, describe(row, recommendation.rowLength), advice);
}

void RecommendationReport::Count(std::span<const Item> removed,
                                 const Recommendation& recommendation) {
    // Added before the early return, so that values lost by rows without a recommendation still
    // count as missing.
    mNumMissing += removed.size();
    if (!recommendation.candidate) return;
    ++mNumRecommendedRows;
    for (const Item value : removed) {
        // The binary search needs the items in ascending order. A recommendation may bring back
        // several values, and each one counts.
        if (std::ranges::binary_search(recommendation.items, value)) ++mNumCorrect;
    }
}

}  // namespace kav
