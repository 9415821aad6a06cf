/*
 * Picks an index from a list of probabilities, either at random by their size or the largest.
 */
#include "tasks/miss/Distribution.h"

#include <algorithm>

#include "qtils/RandomUtils.h"

namespace kav {

std::optional<size_t> DrawFrom(const Distribution& distribution) {
    double rest = RandomUtils::UniformDouble(1.0);
    for (size_t index = 0; index < distribution.size(); ++index) {
        // Shares of 0.2, 0.5 and 0.3 with a draw of 0.6 leave 0.4, then -0.1, so index 1 is
        // returned.
        rest -= distribution[index];
        if (distribution[index] > 0 && rest <= 0) return index;
    }
    return std::nullopt;
}

std::optional<size_t> MostProbable(const Distribution& distribution) {
    const auto largest = std::ranges::max_element(distribution);
    if (largest == distribution.end() || *largest <= 0) return std::nullopt;
    return largest - distribution.begin();
}

}  // namespace kav
