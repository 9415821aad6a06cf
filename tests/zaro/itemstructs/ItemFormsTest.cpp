// Holds the three forms of item sets, cover sets and cover masks against std::set.

#include <set>

#include <gmock/gmock.h>

#include "support/Failures.h"
#include "support/SampleData.h"
#include "zaro/itemstructs/CoverMask.h"
#include "zaro/itemstructs/CoverMaskArray.h"
#include "zaro/itemstructs/CoverSetForms.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Model = std::set<Item>;

// A std::set iterates in ascending order without repeats, which is the form GetValues is compared
// with.
Items List(const Model& model) { return {model.begin(), model.end()}; }
// True if b is a subset of a, so an empty b is held by every set.
bool Holds(const Model& a, const Model& b) { return std::ranges::includes(a, b); }

Model Minus(Model a, const Model& b) {
    for (const Item item : b) a.erase(item);
    return a;
}

// Items that a already has stay behind in b, which is a copy and is dropped.
Model Plus(Model a, Model b) {
    a.merge(b);
    return a;
}

// For {1, 2, 3} and {2, 3, 4}, the inner difference is {1}, and taking that from a leaves {2, 3}.
Model Common(const Model& a, const Model& b) { return Minus(a, Minus(a, b)); }

// Runs each test once per item set type, with the same operation done on a Model to give the
// expected result.
class ItemForms : public testing::TestWithParam<ItemSetType> {
protected:
    static constexpr int kRounds = 300;

    bool Is(ItemSetType type) const { return GetParam() == type; }
    // 161 is 5 * 32 + 1, so the last item, 160, sits alone in a sixth 32-bit word.
    size_t AlphabetLength() const { return Is(ItemSetType::BM128) ? 128 : 161; }

    /// Sets over a few items at the word boundaries, so that subsets and prefixes are common.
    Model Draw(double density = 0.4) {
        const Item pool[] = {0, 31, 32, 63, 64, 100, static_cast<Item>(AlphabetLength() - 1)};
        Model model;
        // RandomItems draws positions in the pool here, not items.
        for (const Item i : RandomItems(random, std::size(pool), density)) model.insert(pool[i]);
        return model;
    }

    // Passes the items on unsorted and with repeats, so tests can check what creation does with
    // them.
    ItemSetPtr Make(const Items& items, const ItemSetCounts& counts = {}) const {
        return ItemSet::Create(GetParam(), items, AlphabetLength(), counts);
    }
    ItemSetPtr Make(const Model& model) const { return Make(List(model)); }

    static void ExpectItems(const ItemSet& set, const Model& model) {
        EXPECT_EQ(set.GetValues(), List(model));
        EXPECT_EQ(set.GetLength(), model.size());
        EXPECT_EQ(set.GetLastItem(), model.empty() ? kNoItem : *model.rbegin());
    }

    int ExpectedOrder(Items a, Items b) const {
        // Appending kNoItem changes how a set compares with a longer one that begins with it. For
        // {1} and {1, 2}, plain vectors put the shorter first and give -1; here kNoItem is
        // compared with 2 instead.
        if (Is(ItemSetType::BM128)) {
            a.push_back(kNoItem);
            b.push_back(kNoItem);
        }
        return (a > b) - (a < b);
    }

    // Reads the uncovered items without changing the cover set. Each uncovered item adds 3 to its
    // count, so the returned total must be three times their number, and UncoverAlphabet must
    // bring all counts back to zero.
    Model Uncovered(const CoverSet& cover) const {
        std::vector<uint32_t> counts(AlphabetLength());
        Items items;
        EXPECT_EQ(cover.CoverAlphabet(counts, 3, &items), 3 * cover.GetNumUncovered());
        for (const Item item : items) EXPECT_EQ(counts[item], 3u);
        cover.UncoverAlphabet(counts, 3);
        EXPECT_THAT(counts, testing::Each(0));
        return {items.begin(), items.end()};
    }

    std::mt19937 random{1};
};

TEST_P(ItemForms, SetAlgebra) {
    for (int round = 0; round < kRounds; ++round) {
        const Model a = Draw(), b = Draw();
        const ItemSetPtr x = Make(a), y = Make(b);
        EXPECT_EQ(x->Equals(*y), a == b);
        EXPECT_EQ(x->IsSubset(*y), Holds(a, b));
        EXPECT_EQ(x->Intersects(*y), !Common(a, b).empty());
        EXPECT_EQ(x->CmpLexicographically(*y), ExpectedOrder(List(a), List(b)));
        ExpectItems(*x->Union(*y), Plus(a, b));
        ExpectItems(*x->Intersection(*y), Common(a, b));
        ExpectItems(*x->Remainder(*y), Minus(a, b));

        // From here x is edited in place. Adding an item it already has must not raise its length,
        // which ExpectItems checks afterwards.
        for (const Item item : b) {
            EXPECT_EQ(x->IsItemInSet(item), a.contains(item));
            x->AddItemToSet(item);
        }
        ExpectItems(*x, Plus(a, b));
        for (const Item item : a) x->RemoveItemFromSet(item);
        ExpectItems(*x, Minus(b, a));
    }
}

TEST_P(ItemForms, CreationTextsAndTranslation) {
    // Creation sorts the items and drops the repeated 8.
    const ItemSetPtr set = Make({8, 3, 8}, {.usageCount = 2, .support = 5});
    EXPECT_EQ(set->ToString(true, true), "3 8 (2,5)");
    EXPECT_EQ(set->ToString(false, true), "3 8 (5)");
    EXPECT_EQ(set->ToCodeTableString(), "3 8 (2,5) ");

    // An item is translated to its position in this list: 8 becomes 0 and 3 becomes 2, so {3, 8}
    // turns into {0, 2}.
    const ItemTranslator translator(Items{8, 5, 3});
    if (Is(ItemSetType::BAI32)) {
        EXPECT_THAT(FailureOf([&] { set->TranslateForward(translator); }),
                    StartsWith("Not implemented"));
    } else {
        set->TranslateForward(translator);
        ExpectItems(*set, {0, 2});
    }
    // Replaces the contents with the first three items; for BAI32 the set is still {3, 8} here,
    // and both items must go.
    set->FillHerUp(3);
    ExpectItems(*set, {0, 1, 2});

    // The alphabet length is the first item outside the alphabet. Only the Uint16 form accepts it.
    const std::string failure =
        FailureOf([&] { Make(Items{static_cast<Item>(AlphabetLength())}); });
    EXPECT_EQ(failure == "no failure", Is(ItemSetType::Uint16)) << failure;
}

TEST_P(ItemForms, UsageRowsFollowEditsAndRollBack) {
    const ItemSetPtr set = Make(Items{1, 2});
    Model rows;
    for (int round = 0; round < kRounds; ++round) {
        // Added rows are never in use yet, while removed rows may be unused or among those just
        // added. Removal comes second, so a row in both ends up unused.
        const Model before = rows, added = Minus(Draw(), rows), removed = Draw();
        set->BackupUsage();
        set->SetUsed(RowList(added.begin(), added.end()));
        set->SetUnused(RowList(removed.begin(), removed.end()));
        rows = Minus(Plus(rows, added), removed);
        // Undoes both edits of this round, back to the backup taken at its start. The other rounds
        // keep their edits, and the next backup replaces the old one.
        if (round % 3 == 0) {
            set->RollbackUsage();
            rows = before;
        }
        ASSERT_EQ(set->Clone()->GetUsages(), RowList(rows.begin(), rows.end()));
    }

    const ItemSetPtr other = Make(Items{3});
    set->SetDBOccurrence({1, 2, 5});
    other->SetDBOccurrence({2, 3, 5});
    // The union occurs only in rows that contain both sets, so its occurrences are the
    // intersection of the two lists.
    EXPECT_THAT(set->Union(*other)->GetOccs(), ElementsAre(2, 5));
}

TEST_P(ItemForms, CoverSets) {
    const auto cover = CoverSet::Create(GetParam());
    for (int round = 0; round < kRounds; ++round) {
        const Model whole = Draw(0.8);
        const ItemSetPtr row = Make(whole);
        cover->InitSet(*row);
        Model rest = whole;
        for (int step = 0; step < 4; ++step) {
            const Model model = Draw(0.25);
            const ItemSetPtr set = Make(model);
            // Covering with overlap needs the whole set to lie in the row and at least one of its
            // items to be still uncovered. An empty set therefore fails here, though the strict
            // Cover below accepts it.
            const bool overlaps = Holds(whole, model) && !Common(rest, model).empty();
            EXPECT_EQ(cover->NumCoverWithOverlap(*set), Common(rest, model).size());

            cover->BackupMask();
            std::vector<uint32_t> twice(AlphabetLength());
            EXPECT_EQ(cover->CoverWithOverlapNegAlph(*set, twice), overlaps);
            EXPECT_EQ(Uncovered(*cover), overlaps ? Minus(rest, model) : rest);
            // Counts the items that were covered before and are now covered again. If the cover is
            // refused, the counts stay at zero.
            for (const Item item : model) EXPECT_EQ(twice[item], overlaps && !rest.contains(item));
            // Takes back the trial with overlap, so that the strict Cover starts from rest again.
            cover->RestoreMask();

            EXPECT_EQ(cover->Cover(*set), Holds(rest, model));
            if (Holds(rest, model)) rest = Minus(rest, model);
            EXPECT_EQ(Uncovered(*cover->Clone()), rest);
        }
    }
}

// Bitmap cover sets keep a mask per position and resume from the nearest one, while the Uint16
// form starts again from the full row.
TEST_P(ItemForms, OnlyBitmapCoverSetsResumeAtSnapshots) {
    const ItemSetPtr row = Make(Items{1, 2, 3, 4, 5});
    const auto cover = CoverSet::Create(GetParam(), row.get(), 3);
    const bool keeps = !Is(ItemSetType::Uint16);
    EXPECT_EQ(cover->GetMostUpToDateIPoint(2), keeps ? 2 : 0);
    cover->Cover(*Make(Items{1, 2}));
    cover->StoreMask(2);
    // Covering 1 and 2 left {3, 4, 5} in snapshot 2; this takes 3 and 4 out of the snapshot,
    // leaving {5}.
    cover->MakeIPointUpToDate(2, *Make(Items{3, 4}));
    EXPECT_EQ(cover->CanCoverIPoint(2, *Make(Items{5})), keeps);
    // Nothing was stored at 3, so the bitmap forms fall back to snapshot 2 with one item
    // uncovered. Uint16 returns 0 and has all five uncovered again.
    EXPECT_EQ(cover->LoadMask(3), keeps ? 2 : 0);
    EXPECT_EQ(cover->GetNumUncovered(), keeps ? 1 : 5);
    cover->InitSet(*row);
    // Initialising the set again discards the snapshots, so loading falls back to 0.
    EXPECT_EQ(cover->LoadMask(3), 0);
}

TEST_P(ItemForms, MasksInAnArray) {
    // Turns the runtime parameter into the template argument that the mask types need.
    VisitType(GetParam(), [&]<ItemSetType T>(TypeTag<T>) {
        CoverMaskArray<T> array;
        std::vector<Model> models;
        auto mask = CoverMask<T>::Create();
        for (int round = 0; round < kRounds; ++round) {
            // The added one allows insertion at the end, and avoids a modulo by zero while the
            // array is empty.
            size_t index = random() % (models.size() + 1);
            models.insert(models.begin() + index, Draw(0.8));
            mask.LoadFromItemSet(*Make(models[index]));
            array.Insert(index, mask);

            index = random() % models.size();
            const Model set = Draw(0.2);
            mask.Load(array[index]);
            ASSERT_EQ(mask.Cover(ItemsOf<T>(*Make(set))), Holds(models[index], set));
            if (Holds(models[index], set)) models[index] = Minus(models[index], set);
            // Stored even if Cover refused the set, in which case the mask must be unchanged.
            array.Store(index, mask);

            // Erases after every third insertion, so 300 rounds leave 200 masks for the final
            // comparison.
            if (round % 3 != 2) continue;
            index = random() % models.size();
            array.Erase(index);
            models.erase(models.begin() + index);
        }
        Items items;
        for (size_t index = 0; index < models.size(); ++index) {
            // The same list is passed each time, so ListItems has to replace its contents and not
            // append to them.
            ListItems(array[index], items);
            EXPECT_EQ(items, List(models[index]));
        }
    });
}

// The names come from printing the parameter, so each type must print as letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, ItemForms, testing::ValuesIn(kAllTypes),
                         testing::PrintToStringParamName());

TEST(BitmapForms, OperationsOfOneFormAlone) {
    BAI32ItemSet words(Items{0, 2}, 34, {});
    words.Not();
    // The complement within 34 items has 34 - 2 = 32. The second word holds only items 32 and 33,
    // and its bits past the alphabet must stay clear.
    EXPECT_EQ(words.GetLength(), 32u);
    EXPECT_EQ(words.GetItems().GetWord(1), 0b11u);

    BM128ItemSet row(Items{0, 33, 34, 127}, 0, {}), other(Items{33, 34, 50}, 0, {});
    // Item 0 is the highest bit of the first word and item 127 the lowest bit of the last.
    EXPECT_THAT(row.GetItems().GetWords(), ElementsAre(0x80000000, 0x60000000, 0, 1));
    BM128CoverSet cover(&row, 0);
    // Item 50 is not in the row, but without the subset check 33 and 34 are still covered, leaving
    // {0, 127}.
    cover.CoverWithOverlapNoSubsetCheck(other);
    // Two of the row's four items are uncovered, which is just enough; without item 0 it is one of
    // four, and the cover is refused.
    EXPECT_TRUE(cover.CanCoverWithOverlapHalfUncovered(row));
    cover.UnSetItem(0);
    EXPECT_FALSE(cover.CoverWithOverlapHalfUncovered(row));
    EXPECT_EQ(cover.ToString(), "127");
    row.XOR(other);
    EXPECT_EQ(row.ToString(), "0 50 127");
    EXPECT_EQ(row.IntersectionLength(other.GetItems()), 1u);
    row.Remove(other.GetItems());
    EXPECT_FALSE(row.Intersects(other.GetItems()));
}

TEST(ItemSetPtr, OnlyTheLastHolderMayDelete) {
    ItemSetPtr first = ItemSet::CreateSingleton(ItemSetType::Uint16, 7, 8);
    ItemSetPtr second = first;
    // Deleting fails while second shares the set. Once first lets go, second is the only holder,
    // and its Delete also empties the pointer.
    EXPECT_EQ(FailureOf([&] { first.Delete(); }), "Deleting itemset with multiple references");
    first = nullptr;
    EXPECT_EQ(second->GetLastItem(), 7);
    second.Delete();
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace kav::test
