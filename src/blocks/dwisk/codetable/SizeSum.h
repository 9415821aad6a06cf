#pragma once

#include <span>

#include "zaro/CodeLength.h"

namespace kav {

/// The size formula. It clears the sizes of a record, whose `usgCountSum` is set, and adds the
/// codes up one by one: each use costs the database one code, and each code in use costs the table
/// that code and its items in standard codes. A table gets one from `CodeTable::BeginSizeSum`.
class SizeSum {
public:
    /// `laplace` uses of every code are a correction, and not in the database; `uncounted` bits of
    /// the table are not in its size.
    SizeSum(CoverStats& stats, uint32_t laplace, double uncounted)
        : mStats(stats), mLaplace(laplace), mUncounted(uncounted) {
        stats = {.usgCountSum = stats.usgCountSum, .treeNodeCount = stats.treeNodeCount};
        stats.encCTSize = stats.size = mTable - mUncounted;
    }

    void AddElement(uint32_t usage, double stdLength) {
        if (usage > 0) AddElement(usage, stdLength, CalcCodeLength(usage, mStats.usgCountSum));
    }

    /// For a code in use whose length does not follow from its usage.
    void AddElement(uint32_t usage, double stdLength, double codeLength) {
        ++mStats.numSetsUsed;
        AddCode(usage, stdLength, codeLength);
    }

    void AddItems(std::span<const uint32_t> usages, std::span<const double> stdLengths) {
        AddItems(usages, stdLengths, mStats.usgCountSum);
    }

    /// With code lengths over another total than that of the usages.
    void AddItems(std::span<const uint32_t> usages, std::span<const double> stdLengths,
                  uint64_t total) {
        for (size_t item = 0; item < usages.size(); ++item) {
            if (usages[item] == 0) continue;
            ++mStats.alphItemsUsed;
            AddCode(usages[item], stdLengths[item], CalcCodeLength(usages[item], total));
        }
    }

    void AddEscapeCode() { AddCode(mLaplace, 0, CalcCodeLength(1, mStats.usgCountSum)); }

private:
    void AddCode(uint32_t usage, double stdLength, double codeLength) {
        if (usage > mLaplace) mStats.encDbSize += (usage - mLaplace) * codeLength;
        mTable += stdLength + codeLength;
        mStats.encCTSize = mTable - mUncounted;
        mStats.size = mStats.encDbSize + mStats.encCTSize;
    }

    CoverStats& mStats;
    uint32_t mLaplace;
    double mUncounted;
    double mTable = 0;  ///< The table in full.
};

}  // namespace kav
