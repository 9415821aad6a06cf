/*
 * Decides where a candidate stays by comparing the sizes of a joint model without it and with it.
 * Each split is judged by the drop in its own data and table; a common candidate is also judged by
 * the drop in all data against the cost of the common table alone. The common table comes last in
 * modelCosts, so its index equals the number of splits.
 */
#include "blocks/verudoze/AcceptRule.h"

#include <limits>
#include <numeric>

#include "blocks/verudoze/VeruDozeUtils.h"
#include "zaro/CodeLength.h"

namespace kav {
namespace {

constexpr double kThresholdBits = 1;

double Sum(const std::vector<double>& sizes) {
    return std::accumulate(sizes.begin(), sizes.end(), 0.0);
}

double SumOfDrops(const std::vector<double>& before, const std::vector<double>& after) {
    return std::inner_product(before.begin(), before.end(), after.begin(), 0.0, std::plus(),
                              std::minus());
}

}  // namespace

JointSizes::JointSizes(size_t numSplits) {
    VeruDozeUtils::FillHerUp(modelCosts, numSplits + 1, 0.0);
    VeruDozeUtils::FillHerUp(dbSizes, numSplits, 0.0);
}

double JointSizes::CalcTotalEncodedSizeFromIndividualSizes() const {
    return Sum(modelCosts) + Sum(dbSizes);
}

double CalcGainFromIndividualSizes(const JointSizes& before, const JointSizes& after) {
    return SumOfDrops(before.modelCosts, after.modelCosts) +
           SumOfDrops(before.dbSizes, after.dbSizes);
}

Verdict CheckGainInEachCTs(const JointSizes& committed, const JointSizes& tentative,
                           uint32_t table) {
    const auto common = static_cast<uint32_t>(committed.dbSizes.size());
    const auto modelGain = [&](uint32_t index) {
        return committed.modelCosts[index] - tentative.modelCosts[index];
    };
    // A gain carries the rounding of the sizes behind it, so it is those that are compared.
    const double total = committed.CalcTotalEncodedSizeFromIndividualSizes();
    // With a total of 1000, a bar of 1 and a gain of 5, this compares 999 with 995, and the gain
    // reaches the bar.
    const auto reaches = [&](double gain, double bar) {
        return !IsSmaller(total - bar, total - gain);
    };

    // Starting at minus infinity lets bestGain report a loss when no table gains.
    Verdict verdict{.bestGain = -std::numeric_limits<double>::infinity()};
    double separateGain = 0;
    for (uint32_t split = 0; split < common; ++split) {
        // A common candidate is tried in every split, any other in its own split only.
        if (table != split && table != common) continue;
        const double gain = committed.dbSizes[split] - tentative.dbSizes[split] + modelGain(split);
        verdict.bestGain = std::max(verdict.bestGain, gain);
        if (!reaches(gain, kThresholdBits)) continue;
        verdict.splits.push_back(split);
        separateGain += gain;
    }
    if (table != common) return verdict;

    const double gain = SumOfDrops(committed.dbSizes, tentative.dbSizes) + modelGain(common);
    verdict.bestGain = std::max(verdict.bestGain, gain);
    // If two splits gain 3 and -2, separateGain is 3, so a common gain of 4 wins and the splits
    // are cleared. A tie goes to the common table. With a single split the threshold alone
    // decides.
    verdict.isCommon =
        reaches(gain, kThresholdBits) && (common == 1 || reaches(gain, separateGain));
    if (verdict.isCommon) verdict.splits.clear();
    return verdict;
}

}  // namespace kav
