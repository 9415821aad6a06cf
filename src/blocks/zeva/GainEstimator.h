#pragma once

#include <algorithm>
#include <array>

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
        : mTotal(usageTotal), mNumCodes(numCodes), mLogTotal(Log(usageTotal)) {
        for (uint32_t shared = 0; shared < mLogsAfter.size() && shared < mTotal; ++shared) {
            mLogsAfter[shared] = Log(mTotal - shared);
        }
    }

    uint64_t GetUsageTotal() const { return mTotal; }

    /// What the uses of the two codes alone would save.
    double LocalGain(uint32_t a, uint32_t b, uint32_t shared) const {
        const double logTotalAfter = LogAfter(shared);
        return Cost(a, mLogTotal) + Cost(b, mLogTotal) - Cost(a - shared, logTotalAfter) -
               Cost(b - shared, logTotalAfter) - Cost(shared, logTotalAfter);
    }
    /// The local gain at best, which falls with `b`.
    double PairBound(uint32_t a, uint32_t b) const { return LocalGain(a, b, b); }

    /// What the whole encoded database would save.
    double DataGain(const CodePair& pair) const {
        return WideDataGain(pair.numShared) + OwnDataGain(pair);
    }
    /// What the encoded table would cost more.
    double TableCost(const CodePair& pair) const {
        return WideTableCost(pair.first.usage, pair.second.usage, pair.numShared) +
               (OwnCodeCost(pair) - (Freed(pair.first, pair) + Freed(pair.second, pair)));
    }

    // `DataGain - TableCost`, less the smaller of the two standard lengths, in two parts. The first
    // stays the same for as long as the two codes keep their usages; the second follows the table.
    double OwnGain(const CodePair& pair) const {
        const auto [cheap, dear] =
            std::ranges::minmax(pair.first, pair.second, {}, &CodePair::Code::stdLength);
        // Grouped so that a length that cancels does so exactly, and leaves a tie a tie.
        const double freed = (Freed(cheap, pair) - cheap.stdLength) + Freed(dear, pair);
        return OwnDataGain(pair) - OwnCodeCost(pair) + freed;
    }
    double TableWideGain(uint32_t a, uint32_t b, uint32_t shared) const {
        return WideDataGain(shared) - WideTableCost(a, b, shared);
    }

private:
    /// Most pairs share fewer rows than this, and a total is mostly too large for the `LogTable`.
    static constexpr size_t kFewRows = 256;

    /// That of 0 is 0.
    double Log(uint64_t count) const { return static_cast<double>(mLog(count)) / kUnitsPerBit; }
    /// That of the total once a union has taken over so many rows.
    double LogAfter(uint32_t shared) const {
        return shared < mLogsAfter.size() ? mLogsAfter[shared] : Log(mTotal - shared);
    }
    double Weighted(uint32_t count) const { return count * Log(count); }
    /// The bits for all uses of one code.
    double Cost(uint32_t usage, double logTotal) const { return usage * (logTotal - Log(usage)); }

    double WideDataGain(uint32_t shared) const {
        return mTotal * mLogTotal - (mTotal - shared) * LogAfter(shared);
    }
    double OwnDataGain(const CodePair& pair) const {
        const auto loss = [&](uint32_t usage) {
            return Weighted(usage) - Weighted(usage - pair.numShared);
        };
        return Weighted(pair.numShared) - (loss(pair.first.usage) + loss(pair.second.usage));
    }

    double WideTableCost(uint32_t a, uint32_t b, uint32_t shared) const {
        const int newCodes = (a != shared ? 1 : 0) - (b == shared ? 1 : 0);
        return (mNumCodes + newCodes) * LogAfter(shared) - mNumCodes * mLogTotal;
    }
    double OwnCodeCost(const CodePair& pair) const {
        const auto growth = [&](uint32_t usage) {
            return Log(usage) - Log(usage - pair.numShared);
        };
        return growth(pair.first.usage) + growth(pair.second.usage) - Log(pair.numShared);
    }
    /// A code that loses all of its uses leaves the table.
    static double Freed(const CodePair::Code& code, const CodePair& pair) {
        return code.usage == pair.numShared ? code.stdLength : 0;
    }

    LogTable mLog;
    uint64_t mTotal = 0;
    double mNumCodes = 0;
    double mLogTotal = 0;
    std::array<double, kFewRows> mLogsAfter{};
};

}  // namespace kav
