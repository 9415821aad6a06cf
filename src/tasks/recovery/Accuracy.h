#pragma once

#include <optional>
#include <span>

#include "tasks/recovery/DamagedDatabase.h"

namespace kav {

/// As many of a row's estimates as it lost values: no more than those are scored.
std::span<const Item> ScoredEstimates(std::span<const Item> estimates, size_t numRemoved);

/// The share of the removed values that are among their row's estimates, in whatever order;
/// nothing when no value was removed.
std::optional<double> CalculateEstimationAccuracy(const RowValues& estimates,
                                                  const RowValues& removed);

inline std::optional<double> CalculateRecommendationAccuracy(const RowValues& recommended,
                                                             const RowValues& removed) {
    return CalculateEstimationAccuracy(recommended, removed);
}

}  // namespace kav
