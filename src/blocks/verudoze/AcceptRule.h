#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kav {

/// The sizes of a joint model, in bits.
struct JointSizes {
    explicit JointSizes(size_t numSplits);

    double CalcTotalEncodedSizeFromIndividualSizes() const;

    std::vector<double> modelCosts;  ///< Per table: those of the splits, and then the common one.
    std::vector<double> dbSizes;     ///< Per split.
};

/// The bits by which the total falls from one model to the other.
double CalcGainFromIndividualSizes(const JointSizes& before, const JointSizes& after);

/// Where a candidate stays: in the common table, in the tables of some splits, or nowhere.
struct Verdict {
    bool IsAccepted() const { return isCommon || !splits.empty(); }

    bool isCommon = false;
    std::vector<uint32_t> splits;  ///< Ascending; empty for a common set.
    double bestGain = 0;           ///< The most that it saves in any one table.
};

/// Decides on a candidate for `table`. It stays where it saves at least one bit. A common candidate
/// is in every table of `tentative`, and stays common unless it saves more as the splits' own.
Verdict CheckGainInEachCTs(const JointSizes& committed, const JointSizes& tentative,
                           uint32_t table);

}  // namespace kav
