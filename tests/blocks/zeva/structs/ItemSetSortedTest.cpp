#include <gtest/gtest.h>

#include "blocks/zeva/structs/ItemSetSorted.h"

namespace kav::test {
namespace {

ItemSetPtr SetOfUsage(uint32_t usage) {
    return ItemSet::CreateEmpty(ItemSetType::Uint16, 0,
                                {.usageCount = usage, .extraCount = 9 - usage});
}

template <class Index>
std::vector<uint32_t> IdsOf(Index& index) {
    std::vector<uint32_t> ids;
    for (const auto& entry : index) ids.push_back(entry.id);
    return ids;
}

TEST(ItemSetSorted, LookUpsFindTheFirstEntryThroughSortsAndRemovals) {
    ItemSetSorted index;
    ItemSetSortedVO bare;
    for (const auto& [id, usage] : {std::pair{0, 5}, {1, 7}, {2, 5}, {3, 1}, {3, 9}}) {
        index.Insert(id, UsageClass(SetOfUsage(usage)));
        bare.Insert(id, SetOfUsage(usage));
    }
    EXPECT_EQ(index.GetUsageCount(3), 1u);

    index.SortElements();
    bare.SortElements();
    EXPECT_EQ(IdsOf(index), (std::vector<uint32_t>{3, 1, 0, 2, 3}));
    EXPECT_EQ(IdsOf(bare), (std::vector<uint32_t>{3, 0, 2, 1, 3}));
    EXPECT_EQ(index.GetUsageCount(3), 9u);

    index.Remove(std::vector<uint32_t>{3, 8, 0});
    EXPECT_EQ(IdsOf(index), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(index.GetItemSet(3)->usageCount, 1u);
    EXPECT_EQ(index.GetItemSet(0), nullptr);
    EXPECT_EQ(index.GetUsageCount(0), 0u);
    EXPECT_THROW(index.At(3), std::out_of_range);
}

TEST(UsageClass, ACandidateIsListedWithBothElementsAsLongAsItLives) {
    UsageClass first(SetOfUsage(3));
    auto second = std::make_unique<UsageClass>(SetOfUsage(2));
    UsageClass copy = first;
    {
        CandidateCTGain candidate(10, 11, 1.5, 0, 0, 0, 1);
        first.AddTopCandidateI(11, candidate);
        second->AddTopCandidateJ(10, candidate);
        EXPECT_FALSE(copy.HeuristicAvailable(12, 7, 8));
        EXPECT_TRUE(copy.HeuristicAvailable(11, 4, 5));
        EXPECT_EQ(std::pair(candidate.idxI, candidate.idxJ), std::pair(4u, 5u));
        EXPECT_TRUE(second->HeuristicAvailable(10, 4, 5));
        second.reset();  // A pruned element goes before its candidates do.
    }
    EXPECT_FALSE(first.HeuristicAvailable(11, 4, 5));
}

}  // namespace
}  // namespace kav::test
