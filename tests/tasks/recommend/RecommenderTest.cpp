/*
 * Checks which sets the recommender offers for a row and which of them it picks. The fixture
 * builds a code table with known usages, so that the expected lengths can be worked out by hand.
 * One test looks at the offers alone, the other runs the whole choice on one-row databases through
 * `Recommend`.
 */
#include <gmock/gmock.h>

#include "support/SampleData.h"
#include "tasks/recommend/Recommender.h"

namespace kav::test {
namespace {

/// The elements are {1 2 3}, used four times, and {5 6}, used twice. Items 0 and 4 only fill gaps.
class RecommenderTest : public testing::Test {
protected:
    RecommenderTest() {
        // Otherwise 0 and 4, which occur in no row, would be among the single items on offer.
        std::erase_if(mSingletons, [](const ItemSetPtr& item) { return item->usageCount == 0; });
        mTable->UseThisStuff(*mDb, ItemSetType::BM128, CTInitType::Standard);
        for (const Items& items : Rows{{1, 2, 3}, {5, 6}}) {
            ItemSetPtr element = mDb->CreateItemSet(items);
            mDb->CalcSupport(*element);
            mTable->Add(std::move(element), 0);
            mTable->CoverDB(mTable->GetCurStats());
            mTable->CommitAdd(false);
        }
    }

    Recommendation Recommend(const Items& row, std::string_view stylee, std::string_view consider,
                             bool allowEmpty) const {
        return Recommender(*mTable, mSingletons,
                           {StringToRt(stylee), StringToRp(consider), allowEmpty})
            .OokDatNog(*MakeDatabase({row}))
            .front();
    }

    // The cover uses {1 2 3} 4 times, {5 6} twice, and 3 and 6 once each on their own. Out of 8
    // usages that makes codes of 1, 2, 3 and 3 bits; 1, 2 and 5 are not used alone.
    const std::unique_ptr<Database> mDb =
        MakeDatabase({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {5, 6}, {5, 6}, {3}, {6}});
    // Initialised from `mDb`, which therefore has to be declared before it.
    ItemSetList mSingletons = mDb->GetAlphabetSets();
    const std::unique_ptr<CodeTable> mTable = CodeTable::Create("coverfull", ItemSetType::BM128);
};

TEST_F(RecommenderTest, OffersWhatTheRowLacks) {
    // What the row {1, 2} is offered, in order. Overlap is asked of the larger sets only:
    // ctElemOverlap drops {5, 6} but keeps the single 5 and 6.
    const std::pair<std::string, Rows> cases[] = {
        {"abItem", {{3}, {5}, {6}}},
        {"ctElemOverlap", {{1, 2, 3}, {3}, {5}, {6}}},
        {"ctSetOverlap", {{1, 2, 3}}},
        {"ctSet", {{1, 2, 3}, {5, 6}}},
        {"ctElem", {{1, 2, 3}, {5, 6}, {3}, {5}, {6}}},
    };
    for (const auto& [consider, expected] : cases) {
        const Recommender recommender(*mTable, mSingletons, {.possibility = StringToRp(consider)});
        Rows offered;
        for (const ItemSetPtr& candidate :
             recommender.DeterminePossibleRecommendations(*mDb->CreateItemSet(Items{1, 2}))) {
            offered.push_back(candidate->GetValues());
        }
        EXPECT_EQ(offered, expected) << consider;
    }
}

TEST_F(RecommenderTest, ChoosesByTechnique) {
    // The row {3} costs 3 bits, and completing it to {1, 2, 3} costs 1. Only the items that the
    // row lacks are reported.
    const Recommendation shorter = Recommend({3}, "minEncSz", "ctElem", true);
    EXPECT_EQ(shorter.items, (Items{1, 2}));
    EXPECT_DOUBLE_EQ(shorter.rowLength, 3);
    EXPECT_DOUBLE_EQ(shorter.augmentedLength, 1);

    // Nothing makes this row shorter. Item 5 comes first, but has no code.
    EXPECT_FALSE(Recommend({1, 2, 3}, "minEncSz", "abItem", true).candidate);
    // When it has to choose, it takes 6, although the row grows from 1 bit to 1 + 3.
    EXPECT_EQ(Recommend({1, 2, 3}, "minEncSz", "abItem", false).items, Items{6});

    // 3 occurs in 5 rows, 1 and 2 in 4, and 6 in 3.
    EXPECT_EQ(Recommend({5}, "mfi", "abItem", true).items, Items{3});
    // {5, 6} is the one set that the row does not already contain, so chance has no say.
    EXPECT_EQ(Recommend({1, 2, 3}, "random", "ctSet", false).items, (Items{5, 6}));
    // {1, 2, 3} adds nothing and {5, 6} does not overlap, so there is no candidate even though an
    // empty answer is not allowed.
    EXPECT_FALSE(Recommend({1, 2, 3}, "random", "ctSetOverlap", false).candidate);
}

}  // namespace
}  // namespace kav::test
