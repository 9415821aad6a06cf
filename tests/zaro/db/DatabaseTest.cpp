#include <gtest/gtest.h>

#include "support/SampleData.h"
#include "zaro/db/Database.h"

namespace kav::test {
namespace {

TEST(Database, BinningMergesEqualRows) {
    const auto db = MakeDatabase({{1, 2}, {3}, {1, 2}, {1, 2}}, ItemSetType::BM128, true);
    ASSERT_EQ(db->GetNumRows(), 2);
    EXPECT_EQ(db->GetRow(0).ToString(true), "1 2 (3)");
}

}  // namespace
}  // namespace kav::test
