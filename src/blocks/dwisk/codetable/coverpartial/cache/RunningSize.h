#pragma once

#include "blocks/dwisk/codetable/coverpartial/cache/LogTable.h"

namespace kav {

/// The size formula, kept up to date code by code. With n codes in use, of usages u and total U,
///
///     data  = U log U - sum of u log u
///     table = n log U + sum of (standard length - log u)
///
/// The sums are exact, so the sizes depend on the usages alone and not on the changes that led to
/// them: a table that undid a change decides like one that never made it.
class RunningSize {
public:
    void ChangeElement(uint32_t before, uint32_t after, double stdLength) {
        Change(before, after, stdLength, mNumSetsUsed);
    }
    void ChangeItem(uint32_t before, uint32_t after, double stdLength) {
        Change(before, after, stdLength, mNumItemsUsed);
    }

    /// From now on the sizes are those of `start` plus whatever changes.
    void StartFrom(const CoverStats& start) {
        mData += ToFixedBits(start.encDbSize) - GetDataSize(mLog(mTotal));
        mTable += ToFixedBits(start.encCTSize) - GetTableSize(mLog(mTotal));
    }

    CoverStats GetStats() const {
        const int64_t logTotal = mLog(mTotal);
        const double data = WithoutRoundingDebt(ToBits(GetDataSize(logTotal)), mTotal);
        const double table = ToBits(GetTableSize(logTotal));
        return {.usgCountSum = mTotal,
                .encDbSize = data,
                .encCTSize = table,
                .size = data + table,
                .numSetsUsed = mNumSetsUsed,
                .alphItemsUsed = mNumItemsUsed};
    }

private:
    FixedBits GetDataSize(int64_t logTotal) const { return FixedBits{logTotal} * mTotal + mData; }
    FixedBits GetTableSize(int64_t logTotal) const {
        return FixedBits{logTotal} * (mNumSetsUsed + mNumItemsUsed) + mTable;
    }

    void Change(int64_t before, int64_t after, double stdLength, uint32_t& numUsed) {
        const int64_t logBefore = mLog(before);
        const int64_t logAfter = mLog(after);
        mTotal += after - before;
        mData += FixedBits{logBefore} * before - FixedBits{logAfter} * after;
        mTable += logBefore - logAfter;
        if (const int entering = (after > 0) - (before > 0); entering != 0) {
            numUsed += entering;
            mTable += entering * ToFixedBits(stdLength);
        }
    }

    LogTable mLog;
    FixedBits mData = 0;   ///< The terms without U.
    FixedBits mTable = 0;  ///< The same.
    uint64_t mTotal = 0;
    uint32_t mNumSetsUsed = 0;
    uint32_t mNumItemsUsed = 0;
};

}  // namespace kav
