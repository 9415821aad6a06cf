#pragma once

#include <cstdint>

namespace kav {

class Config;

/// Which pairs become candidates, and which candidate is tried first.
enum class GenerationStrategy {
    Usage = 0,  ///< "usg": all pairs; the largest estimated usage first
    Gain = 1,   ///< "gain": the pairs with the set just accepted; the largest estimated gain first
};

/// When new candidates are generated.
enum class VeruDozeRunStrategy {
    PostAcceptance = 0,   ///< "rcpa": after every acceptance
    AfterTestingAll = 1,  ///< "rcta": when the pool is used up
};

/// What the configuration asks of a joint compression.
struct JointSettings {
    static JointSettings Read(const Config& config);
    /// All but the minimum support, which the collection name gives: what a run can refuse before
    /// it reads its database.
    static JointSettings ReadWords(const Config& config);

    uint32_t minSupport = 0;  ///< A candidate's estimated usage must be above it.
    bool reportTranslated = true;
    bool writeStatsFile = true;
    bool writeReportFile = true;
    bool reEstimateAll = false;
    GenerationStrategy genStrategy = GenerationStrategy::Gain;
    VeruDozeRunStrategy runStrategy = VeruDozeRunStrategy::PostAcceptance;
};

}  // namespace kav
