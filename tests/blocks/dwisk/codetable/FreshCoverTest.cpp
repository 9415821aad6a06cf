#include <algorithm>

#include <gtest/gtest.h>

#include "support/FreshCover.h"

namespace kav::test {
namespace {

const TableCase kTables[] = {
    {.name = "coverfull", .prePrunes = true},
};

class EveryTable : public testing::TestWithParam<TableCase> {};

TEST_P(EveryTable, EqualsAFreshCoverAfterEveryChange) {
    uint32_t seed = 0;
    for (const ItemSetType type : GetParam().types) {
        ExpectFreshCovers(GetParam(), type, false, ++seed);
        if (GetParam().bins) ExpectFreshCovers(GetParam(), type, true, ++seed);
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryTable, testing::ValuesIn(kTables), [](const auto& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
});

}  // namespace
}  // namespace kav::test
