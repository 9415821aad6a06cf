#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace kav::test {

/// The most by which the six-digit table of logarithms is off for one code, in bits.
inline constexpr double kTableError = 0.0051;

/// The prequential size in bits, straight from its definition.
inline double ExactPrequentialSize(const std::vector<uint32_t>& usages) {
    const double prior = static_cast<double>(usages.size()) / 2;
    double numUses = 0;
    double nats = 0;
    for (const uint32_t usage : usages) {
        numUses += usage;
        nats -= std::lgamma(usage + 0.5) - std::lgamma(0.5);
    }
    return (nats + std::lgamma(numUses + prior) - std::lgamma(prior)) / std::log(2);
}

}  // namespace kav::test
