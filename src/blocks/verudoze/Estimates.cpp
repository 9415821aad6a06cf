/*
 * Judges a candidate pair from the usage lists its two records already have, without covering any
 * data. One function bounds how many rows use both records and gives up early when the minimum
 * support is out of reach; the other turns the shared rows of each split into bits saved and sets
 * them against the cost of writing the union down. Both walk the splits of the candidate's table,
 * and both records need a copy in each of these. The gain estimate also reads the merged set, so
 * `MergeRecords` has to come first.
 */
#include "blocks/verudoze/Estimates.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "blocks/verudoze/codetable/PrequentialCode.h"
#include "qtils/ArrayUtils.h"

namespace kav {
namespace {

uint32_t CountCommon(std::span<const uint32_t> a, std::span<const uint32_t> b, uint32_t bound) {
    return static_cast<uint32_t>(ArrayUtils::_IntersectionLength_merge(a, b, bound));
}

/// The estimated saving on the data of one split.
double CalcDbGain(const JointModel& model, const DNCandidate& candidate, uint32_t split) {
    const std::span first = model.GetUsages(*candidate.first->copies[split], split);
    const std::span second = model.GetUsages(*candidate.second->copies[split], split);
    const CodeTable& codeTable = model.GetCodeTable(split);
    return CalcGainOfMerge(codeTable.GetSumUsageCounts(), codeTable.GetNumItemSets(),
                           static_cast<uint32_t>(first.size()),
                           static_cast<uint32_t>(second.size()), CountCommon(first, second, 0));
}

}  // namespace

uint32_t EstimateMaxUsage(const JointModel& model, const DNCandidate& candidate,
                          uint32_t minSupport) {
    // The rows that use both records cannot outnumber those of the rarer one, so a record at or
    // below the minimum support rules the pair out before any list is read.
    if (model.GetUsageCount(*candidate.first, candidate.firstTable) <= minSupport ||
        model.GetUsageCount(*candidate.second, candidate.secondTable) <= minSupport) {
        return 0;
    }
    // Every split numbers its rows from 0, so a common set's rows are one ascending stretch per
    // split, and only stretches of the same split can share rows.
    std::vector<std::pair<std::span<const uint32_t>, std::span<const uint32_t>>> stretches;
    // An upper limit on what the stretches not yet intersected can still contribute: for each, the
    // length of its shorter list.
    uint64_t reachable = 0;
    for (const uint32_t split : model.SplitsOf(candidate.GetTable())) {
        const auto& [first, second] =
            stretches.emplace_back(model.GetUsages(*candidate.first->copies[split], split),
                                   model.GetUsages(*candidate.second->copies[split], split));
        reachable += std::min(first.size(), second.size());
    }
    uint64_t common = 0;
    for (const auto& [first, second] : stretches) {
        // Take a minimum support of 10 and two splits whose shorter lists have 8 and 6 rows. At
        // the first, 6 rows stay reachable, so the bound is 10 - 0 - 6 = 4. If it shares 5, the
        // second has the bound 10 - 5 - 0 = 5; sharing 6 there makes 11, which is returned, while
        // sharing 5 makes 10, which counts as 0.
        reachable -= std::min(first.size(), second.size());
        // What this stretch must share for the sum to pass the minimum support.
        const uint64_t bound =
            common + reachable < minSupport ? minSupport - common - reachable : 0;
        const uint64_t shared = ArrayUtils::_IntersectionLength_merge(first, second, bound);
        if (shared == 0 && bound > 0) return 0;
        common += shared;
    }
    return common > minSupport ? static_cast<uint32_t>(common) : 0;
}

void EstimateGain(const JointModel& model, DNCandidate& candidate) {
    const double entryCost = model.CalcEntryCost(*candidate.merged);
    double dbGain = 0;
    double separateGain = 0;
    // Starts below every number because the best balance of a single split may well be negative.
    double bestGain = -std::numeric_limits<double>::infinity();
    for (const uint32_t split : model.SplitsOf(candidate.GetTable())) {
        const double gain = CalcDbGain(model, candidate, split);
        dbGain += gain;
        // A split that does not repay its own entry adds nothing here, as it would go without the
        // set. With an entry cost of 10, gains of 12 and 15 make 17 for one common entry and 2 + 5
        // = 7 for separate ones; gains of 30 and -25 make -5 and 20.
        separateGain += std::max(gain - entryCost, 0.0);
        bestGain = std::max(bestGain, gain - entryCost);
    }
    candidate.estimatedGain =
        separateGain > 0 ? std::max(dbGain - entryCost, separateGain) : bestGain;
}

}  // namespace kav
