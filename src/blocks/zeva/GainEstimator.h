#pragma once

#include "blocks/dwisk/codetable/coverpartial/cache/LogTable.h"

namespace kav {

/// Two codes, the first used at least as often as the second, and the rows that use both.
struct CodePair {
    struct Code {
        uint32_t usage;
        double stdLength;
    };

    Code first;
    Code second;
    uint32_t numShared;
};

/// The bits that a table would save if the union of two codes took over the rows that use both and
/// nothing else moved. No estimate holds the union's own standard length.
class GainEstimator {
public:
    GainEstimator() = default;
    /// For a table with this total of usages, and this number of elements and items.
    GainEstimator(uint64_t usageTotal, uint32_t numCodes)
        : mTotal(usageTotal), mNumCodes(numCodes), mLogTotal(Log(usageTotal)) {}

    uint64_t GetUsageTotal() const { return mTotal; }

    /// What the uses of the two codes alone would save.
    double LocalGain(uint32_t a, uint32_t b, uint32_t shared) const {
        const double logTotalAfter = Log(mTotal - shared);
        return Cost(a, mLogTotal) + Cost(b, mLogTotal) - Cost(a - shared, logTotalAfter) -
               Cost(b - shared, logTotalAfter) - Cost(shared, logTotalAfter);
    }
    /// The local gain at best, which falls with `b`.
    double PairBound(uint32_t a, uint32_t b) const { return LocalGain(a, b, b); }

    /// What the whole encoded database would save.
    double DataGain(const CodePair& pair) const {
        const uint32_t a = pair.first.usage, b = pair.second.usage, shared = pair.numShared;
        return Weighted(mTotal) - Weighted(mTotal - shared) - Weighted(a) - Weighted(b) +
               Weighted(shared) + Weighted(a - shared) + Weighted(b - shared);
    }

    /// What the encoded table would cost more.
    double TableCost(const CodePair& pair) const {
        const int growth = Growth(pair.first.usage, pair.second.usage, pair.numShared);
        return (mNumCodes + growth) * Log(mTotal - pair.numShared) - mNumCodes * mLogTotal +
               (CodeCost(pair.first, pair.numShared) + CodeCost(pair.second, pair.numShared) -
                Log(pair.numShared));
    }

    /// The terms of `DataGain - TableCost` that depend on the rest of the table. So while its two
    /// codes keep their usages, an estimate goes from one table to the next by exchanging these.
    double TableWideTerms(uint32_t a, uint32_t b, uint32_t shared) const {
        const auto total = static_cast<double>(mTotal);
        return (total + mNumCodes) * mLogTotal -
               (total - shared + mNumCodes + Growth(a, b, shared)) * Log(mTotal - shared);
    }

private:
    /// That of 0 is 0.
    double Log(uint64_t count) const { return static_cast<double>(mLog(count)) / kUnitsPerBit; }
    double Weighted(uint64_t count) const { return static_cast<double>(count) * Log(count); }
    /// The bits for all uses of one code.
    double Cost(uint32_t usage, double logTotal) const { return usage * (logTotal - Log(usage)); }

    /// What the estimate takes for the change in the number of codes.
    static int Growth(uint32_t a, uint32_t b, uint32_t shared) {
        return (a != shared ? 1 : 0) - (b == shared ? 1 : 0);
    }

    /// The table's side of taking uses from a code, which leaves when none remain.
    double CodeCost(const CodePair::Code& code, uint32_t taken) const {
        return Log(code.usage) - (code.usage == taken ? code.stdLength : Log(code.usage - taken));
    }

    LogTable mLog;
    uint64_t mTotal = 0;
    double mNumCodes = 0;
    double mLogTotal = 0;
};

}  // namespace kav
