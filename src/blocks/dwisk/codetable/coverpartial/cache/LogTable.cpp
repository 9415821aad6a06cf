/*
 * Fills one table of logarithms for counts below 65536, on first construction, and lets every
 * LogTable view it; entry 0 keeps its initial 0 because the loop starts at 1.
 */
#include "blocks/dwisk/codetable/coverpartial/cache/LogTable.h"

#include <vector>

#include "zaro/CodeLength.h"

namespace kav {

LogTable::LogTable() {
    static const std::vector<int64_t> kSmall = [] {
        std::vector<int64_t> logs(size_t{1} << 16);
        for (size_t count = 1; count < logs.size(); ++count) logs[count] = Compute(count);
        return logs;
    }();
    mSmall = kSmall;
}

int64_t LogTable::Compute(uint64_t count) {
    return static_cast<int64_t>(Log2(static_cast<double>(count)) * kUnitsPerBit);
}

}  // namespace kav
