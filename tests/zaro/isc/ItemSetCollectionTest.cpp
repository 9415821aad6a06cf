/*
 * Checks collections as objects: how tags are parsed, how sets are ordered, and what rewinding,
 * storing, cloning, removing and writing do to the sets a caller sees. Sorting is compared with a
 * deliberately simple model, made of Criteria for the keys and PlainSort for the treatment of
 * ties. The other tests build a small collection in memory or from a pattern file, act on it, and
 * compare its drained text. A collection hands out its sets once, so a second look needs a rewind.
 */
#include "SampleCollections.h"

namespace kav::test {
namespace {

using enum IscOrderType;
using testing::ElementsAre;
using testing::HasSubstr;
using ItemSetCollectionTest = CollectionTest;

TEST_F(ItemSetCollectionTest, ParsesTags) {
    // The expected text lists name, pattern type, settings and order. Up to two trailing letters
    // are taken as the order code: "12xyz" splits into "12x" and "yz", which is no known order and
    // becomes u. A file extension is dropped, but the dot in 0.25 must survive, and a fourth part
    // such as "extra" is ignored.
    const std::pair<std::string, std::string> cases[] = {
        {"chess-all-1200d", "chess all 1200 d"},
        {"mush-cls-0.25aq", "mush cls 0.25 aq"},
        {"mush-all-30", "mush all 30 u"},
        {"db-all-10-extra", "db all 10 u"},
        {"chess-all-x", "chess all  x"},
        {"chess-all-12xyz", "chess all 12x u"},
        {"chess-all-1200d.bisc", "chess all 1200 d"},
        {"mush-cls-0.25aq.isc", "mush cls 0.25 aq"},
        {"mush-all-30.fi", "mush all 30 u"},
        {"mush-all-0.5", "mush all 0.5 u"},
    };
    for (const auto& [text, expected] : cases) {
        const IscTag tag = ItemSetCollection::ParseTag(text);
        EXPECT_EQ(Format("%s %s %s %s", tag.dbName, tag.patternType, tag.settings,
                         ItemSetCollection::IscOrderTypeToString(tag.order)),
                  expected);
    }
    // A tag needs three parts, and the third may not be empty.
    for (const std::string text : {"chess-all", "chess-all-"}) {
        EXPECT_EQ(FailureOf([&] { ItemSetCollection::ParseTag(text); }),
                  "ParseTag - Not an ItemSetCollection tag: " + text);
    }
    // A collection without a database and with nothing set still has a tag, with a question mark
    // for the support.
    EXPECT_EQ(ItemSetCollection(nullptr).GetTag(), "unknown-huh-?u");
}

/// What each order goes by, ascending, ahead of any lexicographic comparison.
std::vector<double> Criteria(IscOrderType order, const ItemSet& set) {
    // Doubles keep the model exact where integers would wrap: 0xF0000000 times a length of 2 is
    // 8053063680, beyond 32 bits. They also allow a minus sign to turn a descending criterion into
    // an ascending one.
    const double support = set.support;
    const double length = set.GetLength();
    switch (order) {
        case SupportDescLengthAsc: return {-support, length};
        case AreaDescLengthDesc: return {-support * length, -length};
        case AreaDescSupportDesc: return {-support * length, -support};
        case AreaDescSquareDesc: return {-support * length, std::abs(length - support)};
        case LengthAscSupportDesc: return {length, -support};
        case LengthDescSupportDesc: return {-length, -support};
        case LengthAscSupportAsc: return {length, support};
        case StdLengthAsc: return {set.stdLength, -length, -support};
        case StdLengthDesc: return {-set.stdLength, -length, -support};
        // No criteria at all, so every pair ties here and the lexicographic comparison in
        // PlainSort decides.
        case LexAsc:
        case LexDesc: return {};
        case CandidateIdAsc: return {1.0 * set.candidateId};
        case UsageDescLengthDesc: return {-1.0 * set.usageCount, -length};
        default: return {-support, -length};
    }
}

/// A top-down merge sort that takes from the right half on a tie.
ItemSetList PlainSort(const ItemSetList& sets, IscOrderType order) {
    if (sets.size() < 2) return sets;
    // Rounds up, so five sets split into three and two. With ties, the split is part of the
    // expected result.
    const auto middle = sets.begin() + (sets.size() + 1) / 2;
    const ItemSetList left = PlainSort({sets.begin(), middle}, order);
    const ItemSetList right = PlainSort({middle, sets.end()}, order);
    ItemSetList merged(sets.size());
    // On a tie std::ranges::merge takes from its first range, so passing the right half first
    // gives the rule stated above. Sets that all tie come out reversed: A B C gives B A and C,
    // then C B A.
    std::ranges::merge(right, left, merged.begin(), [&](const auto& a, const auto& b) {
        const std::vector<double> first = Criteria(order, *a);
        const std::vector<double> second = Criteria(order, *b);
        if (first != second) return first < second;
        // These orders have no lexicographic tie-break, so equal criteria are a true tie. The test
        // relies on their enumerators being neighbours.
        if (order >= SupportDescLengthAsc && order <= AreaDescSquareDesc) return false;
        return a->CmpLexicographically(*b) == (order == LexDesc ? 1 : -1);
    });
    return merged;
}

TEST_F(ItemSetCollectionTest, EveryOrderSortsAsAPlainMergeSortDoesTiesIncluded) {
    for (const ItemSetType type : kAllTypes) {
        const auto db = Over(128, type);
        const ItemSetList sets = RandomSets(*db, 600);
        for (size_t i = 0; i < sets.size(); ++i) {
            // Small remainders give many sets the same value, so the tie rules are exercised and
            // not just the main criteria.
            sets[i]->stdLength = 2.5 * (i % 3);
            sets[i]->candidateId = i % 5;
            sets[i]->usageCount = i % 4;
            if (i % 50 == 0) sets[i]->support = 0xF000'0000;  // An area beyond 32 bits.
        }
        for (int number = 1; number <= static_cast<int>(UsageDescLengthDesc); ++number) {
            const auto order = static_cast<IscOrderType>(number);
            // A shuffle has no expected order to compare with.
            if (order == Random) continue;
            const ItemSetList expected = PlainSort(sets, order);
            // Both sorters start from their own copy of the same input, because the place of tied
            // sets depends on where they stood before.
            ItemSetList byKeys = sets;
            ItemSet::SortItemSetArray(byKeys, order);
            // Compares the lists element by element as pointers, so two tied sets that changed
            // places are noticed even if they look the same.
            EXPECT_TRUE(byKeys == expected) << "order " << number;
            ItemSetList byComparator = sets;
            ItemSetCollection::MergeSort(byComparator,
                                         ItemSetCollection::GetCompareFunction(order));
            EXPECT_TRUE(byComparator == expected) << "order " << number;
        }
    }
}

TEST_F(ItemSetCollectionTest, RewindsToUntouchedSetsInMemoryAndAfterStoring) {
    const auto db = Over(40);
    const auto collection = InMemory(*db, RandomSets(*db, 5));
    const Texts all = Drain(*collection);
    EXPECT_FALSE(collection->GetNextItemSet());

    collection->Rewind();
    const ItemSetPtr taken = collection->GetNextItemSet();
    // Changes a set that was handed out; after the rewind the collection must still give the old
    // support.
    taken->support = 99;
    collection->Rewind();
    EXPECT_EQ(Drain(*collection), all);

    const ScopedValue repository(Zaro::sIscReposDir, dir.Path("candidates/"));
    ItemSetCollection::StoreItemSetCollection(*collection, "", IscFileType::Binary);
    // The empty name makes the tag the file name. Storing also ties the collection to that file,
    // so the next rewind and drain must work from there.
    EXPECT_EQ(collection->GetFile()->GetFileName(), dir.Path("candidates/sample-all-1u.bisc"));
    collection->Rewind();
    EXPECT_EQ(Drain(*collection), all);

    // The stored file is a .bisc, so asking for .isc finds nothing, while the bare tag finds it.
    EXPECT_FALSE(ItemSetCollection::CanRetrieveItemSetCollection("sample-all-1u.isc"));
    ASSERT_TRUE(ItemSetCollection::CanRetrieveItemSetCollection("sample-all-1u"));
    EXPECT_EQ(Drain(*ItemSetCollection::RetrieveItemSetCollection("sample-all-1u", *db, false)),
              all);
}

TEST_F(ItemSetCollectionTest, RemovedSetsStayAwayAfterARewind) {
    const auto db = Over(40);
    dir.Write("a.fi", "1 (9)\n2 (8)\n3 (7)\n4 (6)\n");
    const auto collection = Open("a.fi", *db, true);
    // The subset lists its sets in the order of the collection. They are created without the
    // supports 9 and 7, so the match goes by items.
    collection->RemoveOrderedSubset(
        ItemSetList{db->CreateItemSet(Items{1}), db->CreateItemSet(Items{3})});
    // The second pass shows that the rewind doesn't bring the removed sets back.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_THAT(Drain(*collection), ElementsAre("2 (8,8)", "4 (6,6)"));
        collection->Rewind();
    }
}

TEST_F(ItemSetCollectionTest, ACloneIsReorderedAndTranslatedOnItsOwn) {
    const auto db = Over(40, ItemSetType::Uint16);
    dir.Write("a.fi", "0 (7)\n1 2 (9)\n2 (8)\n");
    const auto collection = Open("a.fi", *db, true);
    const auto clone = collection->Clone();
    clone->RandomizeOrder();
    // Replaces each item by the entry at its index: 0 becomes 30, 1 becomes 20 and 2 becomes 10,
    // so {1, 2} turns into {10, 20}.
    clone->TranslateBackward(ItemTranslator(Items{30, 20, 10}));
    // The supports 9, 8 and 7 differ, so the result doesn't depend on the shuffle above.
    clone->BubbleSort(CompareFreqDescLengthDesc);
    EXPECT_THAT(Drain(*clone), ElementsAre("10 20 (9,9)", "10 (8,8)", "30 (7,7)"));
    EXPECT_THAT(Drain(*collection), ElementsAre("0 (7,7)", "1 2 (9,9)", "2 (8,8)"));
}

TEST_F(ItemSetCollectionTest, AStreamedCollectionMovesToTheFileItIsWrittenTo) {
    const auto db = Over(40);
    dir.Write("a.fi", "1 (9)\n2 (8)\n");
    const auto collection = Open("a.fi", *db);
    // The last step writes to the very file the sets are being read from, in another format but
    // under the same name.
    const std::pair<std::string, IscFileType> steps[] = {
        {"b.isc", IscFileType::None}, {"c.isc", IscFileType::None}, {"c.isc", IscFileType::Binary}};
    for (const auto& [name, type] : steps) {
        ItemSetCollection::WriteItemSetCollection(*collection, name, dir.Path(), type);
        // The file read before is gone after each step, so the collection has to continue from the
        // new one.
        EXPECT_THAT(dir.List(), ElementsAre(name));
        EXPECT_THAT(Drain(*collection), ElementsAre("1 (9,9)", "2 (8,8)"));
    }
    EXPECT_THAT(FailureOf([&] {
                    ItemSetCollection::WriteItemSetCollection(*collection, "d", dir.Path(),
                                                              IscFileType::Fimi);
                }),
                HasSubstr("You can't write FIMI ItemSetCollections."));
    // The refused write must leave the current file in place and create nothing.
    EXPECT_THAT(dir.List(), ElementsAre("c.isc"));
}

}  // namespace
}  // namespace kav::test
