/*
 * Scores estimates against the values that were removed, row by row. The counts are pooled over
 * all rows, so a row that lost more values weighs more.
 */
#include "tasks/recovery/Accuracy.h"

#include <algorithm>

namespace kav {

std::span<const Item> ScoredEstimates(std::span<const Item> estimates, size_t numRemoved) {
    // The minimum keeps `first` within range: of three estimates for two lost values two count,
    // and a single estimate is taken as it is.
    return estimates.first(std::min(estimates.size(), numRemoved));
}

std::optional<double> CalculateEstimationAccuracy(const RowValues& estimates,
                                                  const RowValues& removed) {
    uint64_t numRemoved = 0;
    uint64_t numRecovered = 0;
    for (size_t row = 0; row < removed.size(); ++row) {
        const std::span<const Item> scored = ScoredEstimates(estimates[row], removed[row].size());
        numRemoved += removed[row].size();
        for (const Item value : removed[row]) {
            // The order within a row is of no account; a removed value only has to occur among the
            // scored estimates.
            if (std::ranges::find(scored, value) != scored.end()) ++numRecovered;
        }
    }
    // Without removed values there is no accuracy to give, and the division would be by zero.
    if (numRemoved == 0) return std::nullopt;
    return static_cast<double>(numRecovered) / static_cast<double>(numRemoved);
}

}  // namespace kav
