#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace kav {

/// The probabilities of some alternatives, in their order; none is negative.
using Distribution = std::vector<double>;

/// Draws one random number and returns the alternative in whose share of [0, 1] it falls; nothing
/// when it lies beyond them all. An alternative of probability 0 has no share.
std::optional<size_t> DrawFrom(const Distribution& distribution);

/// The first among equals; nothing when no probability is above 0.
std::optional<size_t> MostProbable(const Distribution& distribution);

}  // namespace kav
