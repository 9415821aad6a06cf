/*
 * Checks the order in which PseudoCT::Sort leaves records that tie on one key after another.
 */
#include <gtest/gtest.h>

#include "blocks/verudoze/Records.h"
#include "qtils/Format.h"
#include "support/SampleData.h"

namespace kav::test {
namespace {

constexpr uint32_t kCommon = 2;

IsRecord MakeCommon(const Items& items, double importance, const std::vector<uint32_t>& supports) {
    IsRecord record(kCommon);
    record.importance = importance;
    for (uint32_t split = 0; split < kCommon; ++split) {
        const auto copy =
            ItemSet::Create(ItemSetType::BM128, items, 9, {.support = supports[split]});
        copy->SetDNID(Join(items, "-"));
        record.SetItemSetAt(copy, split);
    }
    return record;
}

// Importance 5.5 comes first, then length 3. Among the pairs, 5-6 wins with a total support of 0 +
// 11 = 11 although its first support is the lowest; 1-4 and 2-3 both total 10, so the smaller
// items decide.
TEST(PseudoCT, SortsByImportanceLengthTotalSupportAndItems) {
    PseudoCT table;
    table.Add(MakeCommon({2, 3}, 5, {9, 1}));
    table.Add(MakeCommon({1, 4}, 5, {1, 9}));
    table.Add(MakeCommon({5, 6}, 5, {0, 11}));
    table.Add(MakeCommon({6, 7, 8}, 5, {1, 1}));
    table.Add(MakeCommon({7, 8}, 5.5, {1, 0}));
    table.Sort(kCommon);

    std::string ids;
    for (const auto& record : table.GetRecords()) ids += record->id + " ";
    EXPECT_EQ(ids, "7-8 6-7-8 5-6 1-4 2-3 ");
}

}  // namespace
}  // namespace kav::test
