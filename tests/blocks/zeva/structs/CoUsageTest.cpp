#include <map>

#include <gtest/gtest.h>

#include "blocks/zeva/structs/PartnerLists.h"
#include "support/SampleData.h"
#include "zaro/itemstructs/RowList.h"

namespace kav::test {
namespace {

TEST(CoUsage, KeptPartnersEqualIntersectionsAfterAnyMoves) {
    constexpr uint32_t kNumRows = 30, kNumCodes = 12, kMinShared = 2;
    std::mt19937 random(1);
    std::vector<RowList> rowsOf(kNumCodes);
    CoUsage coUsage(kNumRows);
    PartnerLists lists;
    for (int step = 0; step < 50; ++step) {
        std::vector<bool> hasMoved(kNumCodes);
        for (uint32_t id = 0; id < kNumCodes; ++id) {
            if (random() % 4 == 0) {
                const Items rows = RandomItems(random, kNumRows, random() % 4 * 0.2);
                rowsOf[id].assign(rows.begin(), rows.end());
            }
            hasMoved[id] = coUsage.Update(id, rowsOf[id]);
        }
        lists.Refresh(coUsage, hasMoved, kMinShared);

        for (uint32_t id = 0; id < kNumCodes; ++id) {
            std::multimap<uint32_t, size_t> expected, found;
            for (uint32_t other = 0; other < kNumCodes; ++other) {
                const size_t shared = CommonRows(rowsOf[id], rowsOf[other]).size();
                if (other != id && shared >= kMinShared) expected.emplace(other, shared);
            }
            for (const auto [other, shared] : lists.Of(id)) found.emplace(other, shared);
            ASSERT_EQ(found, expected) << "step " << step << ", code " << id;
        }
    }
}

}  // namespace
}  // namespace kav::test
