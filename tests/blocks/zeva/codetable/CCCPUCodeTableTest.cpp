#include <gtest/gtest.h>

#include "blocks/zeva/codetable/CCCPUCodeTable.h"
#include "support/FreshCover.h"

namespace kav::test {
namespace {

class CCCPUCodeTableTest : public testing::Test {
protected:
    CCCPUCodeTableTest() { table.UseThisStuff(*db, db->GetDataType(), CTInitType::Standard); }

    ItemSetPtr Add(const Items& items) {
        const ItemSetPtr set = db->CreateItemSet(items);
        table.Add(set, 0);
        table.CoverDB(table.GetCurStats());
        return set;
    }

    void ExpectSingletonsOf(const Rows& elements) {
        const FreshCover fresh({}, *db, elements);
        for (Item item = 0; item < table.GetAlphabetSize(); ++item) {
            EXPECT_EQ(index.GetItemSet(item)->GetUsages(), fresh.items[item].rows);
            EXPECT_EQ(index.GetItemSet(item)->usageCount, fresh.items[item].usage);
        }
    }

    std::unique_ptr<Database> db = MakeDatabase(RandomRows(5, 300, 8, 0.9));
    CCCPUCodeTable<ItemSetType::BM128> table;
    ItemSetSorted index;
};

TEST_F(CCCPUCodeTableTest, CommitsKeepTheSingletonsOfAnAttachedIndexExact) {
    ASSERT_EQ(table.GetAlphabetSize(), db->GetAlphabetSize());
    for (const ItemSetPtr& singleton : table.GetSingletonList()) {
        singleton->SetUsage(db->GetOccurrenceList(singleton->GetLastItem()));
        index.Insert(singleton->GetLastItem(), UsageClass(singleton));
    }
    index.SortElements();
    table.SetCodeTable(&index);

    const ItemSetPtr pair = Add({0, 1});
    table.CommitAdd(false);
    const uint32_t firstUsage = pair->usageCount;
    Add({2, 3});
    table.RollbackAdd();
    ExpectSingletonsOf({{0, 1}});

    const ItemSetPtr triple = Add({1, 2, 3});
    table.CommitAdd(false);
    ExpectSingletonsOf({{1, 2, 3}, {0, 1}});
    EXPECT_LT(pair->usageCount, firstUsage);
    EXPECT_EQ(pair->prevUsageCount, firstUsage);
    EXPECT_EQ(triple->prevUsageCount, triple->GetUsages().size());

    table.Del(*triple, Deletion::Pending);
    table.CoverDB(table.GetCurStats());
    table.CommitLastDel(false);
    ExpectSingletonsOf({{0, 1}});
    EXPECT_EQ(pair->usageCount, firstUsage);
}

TEST_F(CCCPUCodeTableTest, CannotBeCopiedOrReplayChanges) {
    const ItemSetPtr pair = Add({0, 1});
    table.CommitAdd(false);
    EXPECT_THROW(table.Clone(), Failure);
    EXPECT_THROW(table.AddAndCommit(pair, 0), Failure);
    EXPECT_THROW(table.DelAndCommit(*pair), Failure);
    EXPECT_THROW(table.UndoPrune(pair), Failure);
}

}  // namespace
}  // namespace kav::test
