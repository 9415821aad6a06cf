/*
 * Changes, splits, merges and transposes small databases, then compares the result with expected
 * text or with statistics counted afresh from the rows. The central check is ExpectConsistent,
 * which is run after each step of a long chain of changes and on parts of splits. A row can stand
 * for several transactions through its usageCount, so many cases are run binned and unbinned, and
 * over the different item set types.
 */
#include <cmath>
#include <map>

#include <gmock/gmock.h>

#include "qtils/RandomUtils.h"
#include "qtils/ScopedValue.h"
#include "support/DatabaseText.h"
#include "support/Failures.h"
#include "support/SampleData.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Holds every statistic and row list against a count by hand.
void ExpectConsistent(Database& db) {
    // The occurrence lists compared below need this call first.
    db.EnableFastDBOccurences();
    std::map<Item, uint32_t> counts;
    std::map<Item, RowList> holders;
    uint64_t transactions = 0;
    uint64_t occurrences = 0;
    for (uint32_t number = 0; number < db.GetNumRows(); ++number) {
        const ItemSet& row = db.GetRow(number);
        // This is only an upper bound, as taking items out may leave the recorded maximum too
        // long.
        EXPECT_LE(row.GetLength(), db.GetMaxSetLength());
        transactions += row.usageCount;
        for (const Item item : row.GetValues()) {
            ASSERT_TRUE(db.GetAlphabet().contains(item));
            counts[item] += row.usageCount;
            // Rows are visited in ascending order, so the expected list is ascending too, and
            // holds a row once whatever its usageCount.
            holders[item].push_back(number);
            occurrences += row.usageCount;
        }
    }
    EXPECT_EQ(db.GetNumTransactions(), transactions);
    EXPECT_EQ(db.GetNumItems(), occurrences);
    // The lengths are indexed by item value, not by position in the alphabet. Stopping here on a
    // wrong size keeps the indexing below within the vector.
    ASSERT_EQ(db.GetStdLengths().size(), db.GetAlphabetBound());
    double size = 0;
    for (const auto& [item, count] : db.GetAlphabet()) {
        EXPECT_EQ(count, counts[item]);
        EXPECT_EQ(db.GetOccurrenceList(item), holders[item]);
        EXPECT_EQ(db.GetAlphabetNumRows().at(item), holders[item].size());
        // An item that takes 1 of 4 occurrences costs log2(4 / 1) = 2 bits. An alphabet item that
        // never occurs gets length 0, not infinity.
        const double length = count == 0 ? 0 : std::log2(static_cast<double>(occurrences) / count);
        EXPECT_NEAR(db.GetStdLengths()[item], length, 1e-9);
        size += count * length;
    }
    EXPECT_NEAR(db.GetStdDbSize(), size, 1e-6);
}

std::vector<uint32_t> Transactions(const DatabaseList& parts) {
    std::vector<uint32_t> sizes;
    for (const auto& part : parts) sizes.push_back(part->GetNumTransactions());
    return sizes;
}

/// The transactions of the parts together, in a form that ignores their order.
std::string Reunited(const DatabaseList& parts) {
    std::vector<const Database*> all;
    for (const auto& part : parts) all.push_back(part.get());
    // Merging keeps the rows of the parts apart; binning then joins equal ones, so that parts
    // which cut a bin in two still give the original text.
    const auto whole = Database::Merge(all);
    whole->Bin();
    return RowsOf(*whole);
}

class DatabaseTest : public testing::Test {
    const ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

TEST_F(DatabaseTest, StatisticsAndRowListsFollowEveryChange) {
    const Items pair = {2, 5};
    // These run one after another on the same database, so their order matters. SwapRandomise
    // comes before Bin because it refuses binned rows, and TranslateBackward needs the translation
    // that TranslateForward leaves behind. The last step takes out whatever still has an item.
    const std::function<void(Database&)> changes[] = {
        [](Database& db) { db.RandomizeRowOrder(7); },
        [](Database& db) { db.SwapRows(0, 9); },
        [](Database& db) { db.SwapRandomise(50); },
        [](Database& db) { db.Bin(); },
        [](Database& db) { db.MultiplyCounts(3); },
        [](Database& db) { db.SetAlphabetSize(70); },
        [](Database& db) { db.EditRow(0).FillHerUp(70), db.UseAlphabetFrom(db); },
        [&](Database& db) { db.RemoveFromDatabase(*db.CreateItemSet(pair)); },
        [&](Database& db) { db.RemoveItems(pair); },
        [](Database& db) { db.RemoveTransactionsLongerThan(9); },
        [](Database& db) { db.UnBin(); },
        [](Database& db) { db.RemoveFrequentItems(0.4F); },
        [](Database& db) { db.TranslateForward(); },
        [](Database& db) { db.TranslateBackward(); },
        [](Database& db) { db.RemoveDuplicateTransactions(); },
        [](Database& db) { db.RemoveTransactionsLongerThan(0); },
    };
    for (const ItemSetType type : kAllTypes) {
        const auto db = MakeDatabase(RandomRows(1, 60, 30), type);
        ExpectConsistent(*db);
        for (const auto& change : changes) {
            // The loop variable refers to the array element itself, so the pointer difference is
            // its index.
            SCOPED_TRACE(Format("%s, change %d", ItemSet::TypeToString(type), &change - changes));
            change(*db);
            ExpectConsistent(*db);
            ExpectConsistent(*db->Clone());
        }
    }
}

TEST_F(DatabaseTest, FindsTheRowsOfASetWithAndWithoutRowLists) {
    for (const ItemSetType type : kAllTypes) {
        // Binning joins the two rows {1, 2}, so support and number of rows differ: {1, 2} has
        // support 3 in only 2 rows. The empty set is held by all 5 transactions, the empty one
        // included.
        const auto slow = MakeDatabase({{0, 1, 2}, {1, 2}, {1, 2}, {0, 2}, {}}, type, true);
        const auto fast = slow->Clone();
        fast->EnableFastDBOccurences();
        for (const auto& [items, support] :
             std::map<Items, uint32_t>{{{}, 5}, {{2}, 4}, {{1, 2}, 3}, {{0, 1}, 1}}) {
            const ItemSetPtr a = slow->CreateItemSet(items);
            const ItemSetPtr b = a->Clone();
            // Without row lists the rows have to be searched, while the clone can use its lists;
            // both ways must find the same rows.
            a->DetermineDBOccurence(*slow);
            b->DetermineDBOccurence(*fast);
            EXPECT_EQ(a->GetOccs(), b->GetOccs());
            EXPECT_EQ(b->support, support);
            uint32_t numRows = 0;
            EXPECT_EQ(slow->GetSupport(*a, &numRows), support);
            EXPECT_EQ(numRows, b->numOccs);
        }
    }
}

TEST_F(DatabaseTest, StandardLengths) {
    const auto db = MakeDatabase({{1, 2}, {1, 3}, {1, 2, 3}}, ItemSetType::Uint16);
    const std::vector<double> lengths = db->GetStdLengths();
    const ItemSetPtr set = db->CreateItemSet(Items{1, 2});
    db->CalcStdLength(*set);
    // Each length is rounded to float before adding, which is why exact equality can be asked for.
    EXPECT_EQ(set->stdLength, static_cast<float>(lengths[1]) + static_cast<float>(lengths[2]));
    // Each item that occurs is charged its length twice; item 0 adds nothing, as its length is 0.
    EXPECT_DOUBLE_EQ(db->GetStdCtSize(), 2 * (lengths[1] + lengths[2] + lengths[3]));

    db->ComputeStdLengths(true);
    // With the argument true, each of the 4 alphabet items gets one extra count on top of the 7
    // occurrences. Item 0 never occurs, so it has 1 of 11 and costs log2(11) bits.
    EXPECT_DOUBLE_EQ(db->GetStdLengths()[0], std::log2(7 + 4));
}

TEST_F(DatabaseTest, BinsAndUnbins) {
    const auto db = MakeDatabase({{1, 2}, {3}, {1, 2}, {1, 2}});
    db->Transform("nothing,bin");
    EXPECT_EQ(RowsOf(*db), "1 2 (3)|3 (1)");
    // The larger bin alone would still fit, with 3 * 2^30, but the total of 4 * 2^30 = 2^32 is one
    // above the 32-bit limit. The rows checked next show that the refused call changed no count.
    EXPECT_THAT(FailureOf([&] { db->MultiplyCounts(1U << 30); }), HasSubstr("at most"));
    db->Transform("bin,unbin");
    EXPECT_EQ(RowsOf(*db), "1 2|1 2|1 2|3");
}

TEST_F(DatabaseTest, FrequentItemsAreAShareOfTheTransactions) {
    const auto db = MakeDatabase({{1}, {1}, {1}, {2}, {1, 2}}, ItemSetType::Uint16, true);
    // Item 1 is in 4 of 5 transactions and goes. Item 2 is in 2 of 5 and stays, although it is in
    // 2 of the 3 binned rows. The rows left equal are not joined again.
    db->RemoveFrequentItems(0.5F);
    EXPECT_EQ(RowsOf(*db), "2 (1)|2 (1)");
}

TEST_F(DatabaseTest, TranslatesByDescendingCountAndBack) {
    Database db(
        ItemSetType::Uint16,
        CloneAll(MakeDatabase({{2, 5, 65535}, {5, 65535}}, ItemSetType::Uint16)->GetRows()));
    // A database built straight from rows has to compute its statistics before it is used further.
    db.ComputeEssentials();
    EXPECT_THAT(FailureOf([&] { db.TranslateBackward(); }), HasSubstr("without valid"));
    db.SetColumnDefinition({db.CreateItemSet(Items{2, 5})});
    db.TranslateForward();
    // Items 5 and 65535 both occur twice, and here the larger goes first; item 2 occurs once and
    // comes last. So {2, 5} in the column definition becomes {2, 1}, written "1 2".
    EXPECT_EQ(db.GetItemTranslator()->ToString(), "65535 5 2");
    EXPECT_EQ(RowsOf(db) + " / " + ColumnsOf(db), "0 1 2|0 1 / 1 2");
    db.TranslateBackward();
    EXPECT_EQ(RowsOf(db) + " / " + ColumnsOf(db), "2 5 65535|5 65535 / 2 5");
}

TEST_F(DatabaseTest, PartsAreWholeDatabasesThatAddUp) {
    for (const ItemSetType type : kAllTypes) {
        for (const bool binned : {false, true}) {
            const Rows rows = RandomRows(2, 40, 40);
            const auto db = MakeDatabase(rows, type, binned);
            // Split(50) asks for more parts than there are transactions, and a single fold has to
            // hold them all.
            const DatabaseList splits[] = {db->Split(3), db->Split(50),
                                           db->SplitOnItemSet(*db->CreateItemSet(Items{3})),
                                           db->SplitForCrossValidationIntoDBs(1, false),
                                           db->SplitForCrossValidationIntoDBs(3, true)};
            // The folds of 40 transactions take 40 / 3 rounded up, and the last takes the 12 that
            // remain. This holds for binned rows too, where a bin may have to be shared between
            // folds.
            EXPECT_THAT(Transactions(splits[4]), ElementsAre(14, 14, 12));
            for (const DatabaseList& parts : splits) {
                EXPECT_EQ(Reunited(parts), RowsOf(*MakeDatabase(rows, type, true)));
                // A part keeps the full alphabet, even for items that none of its rows hold.
                EXPECT_EQ(parts.front()->GetAlphabetSize(), db->GetAlphabetSize());
                ExpectConsistent(*parts.front());
            }
        }
    }
}

TEST_F(DatabaseTest, CutsRunsOfRows) {
    const auto db = MakeDatabase({{0, 8}, {1, 9}, {2, 8}, {3, 8}, {4}});
    // Split rounds down instead: 5 / 3 gives 1 row a part, and the last part takes the rest.
    EXPECT_THAT(Transactions(db->Split(3)), ElementsAre(1, 1, 3));
    // Both ends of a subset are included, so 3 to 4 is two rows, and an end of 5 lies beyond the
    // last row.
    EXPECT_EQ(RowsOf(*db->Subset(3, 4)), "3 8|4");
    EXPECT_EQ(db->Subset(2, 5), nullptr);
    // Parts follow the order of the class items given, so index 1 is class 8. The label item is
    // taken out of the rows, and row {4}, which has no class, is not among them.
    EXPECT_EQ(RowsOf(*db->SplitForClassification(Items{9, 8})[1]), "0|2|3");
    EXPECT_EQ(FailureOf([&] { Database::Merge(*MakeDatabase({{8}}), *db); }),
              "Item not in alphabet! [item 9]");
}

TEST_F(DatabaseTest, DrawsBinnedFoldsTransactionByTransaction) {
    const auto db = MakeDatabase(RandomRows(3, 50, 6), ItemSetType::BM128, true);
    RandomUtils::Init(5);
    const ItemSetList fold = db->SplitForCrossValidation(2, false).front();

    // Seeding again replays the same random numbers, so drawing from the unbinned rows by hand
    // must pick the same transactions as the binned split did. This holds only while the split
    // uses one number a transaction, over the same shrinking range and in the same row order.
    RandomUtils::Init(5);
    const auto unbinned = db->Clone();
    unbinned->UnBin();
    ItemSetList left = unbinned->GetRows();
    ItemSetList drawn;
    while (drawn.size() < 25) {
        const auto place = left.begin() + RandomUtils::UniformUint32(left.size());
        drawn.push_back(*place);
        // Erasing the drawn row makes this a draw without replacement; 25 is half of the 50
        // transactions.
        left.erase(place);
    }
    const auto expected = db->MakePart(drawn);
    expected->Bin();
    EXPECT_EQ(RowsOf(*db->MakePart(fold)), RowsOf(*expected));
}

TEST_F(DatabaseTest, Transposes) {
    // Each item becomes a row listing the rows that held it; item 2 occurs nowhere and gives the
    // empty third row.
    EXPECT_EQ(RowsOf(*MakeDatabase({{0, 3}, {1, 3}})->Transpose()), "0|1||0 1");
    EXPECT_EQ(MakeDatabase(Rows(65535, {0}))->Transpose()->GetMaxSetLength(), 65535);
    // The limit is on the number of rows, which become items, so 65536 rows are refused even
    // though they are empty.
    EXPECT_THAT(FailureOf([] { MakeDatabase(Rows(65536))->Transpose(); }), HasSubstr("too large"));
}

TEST_F(DatabaseTest, SwappedCopiesDifferWhateverSeededTheGeneratorBefore) {
    const auto swappedCopy = [] {
        const auto db = MakeDatabase(RandomRows(1, 60, 30));
        // A fixed seed leaves the generator in the same state both times, so a swap that simply
        // carried on from there would give equal copies. The 0 passed next does not mean no swaps,
        // or the copies would be equal as well.
        db->RandomizeRowOrder(7);
        db->SwapRandomise(0);
        return RowsOf(*db);
    };
    EXPECT_NE(swappedCopy(), swappedCopy());
}

TEST_F(DatabaseTest, RefusesSwapsThatCannotBeMade) {
    // A swap needs two rows that each hold an item the other lacks. In the third case each pair of
    // rows is nested, so no swap exists, and the call has to fail and not go on looking for one.
    for (const Rows& rows : {Rows{}, Rows{{1, 2}}, Rows{{1, 2}, {}, {1, 2, 3}, {1, 2}}}) {
        EXPECT_THAT(FailureOf([&] { MakeDatabase(rows)->SwapRandomise(0); }), HasSubstr("No swap"));
    }
    const auto db = MakeDatabase({{1}, {}, {2}});
    db->SwapRandomise(1);
    // Only one swap is possible here, between the first and the last row, so the outcome is
    // certain despite the random choice.
    EXPECT_EQ(RowsOf(*db), "2||1");
    db->Bin();
    EXPECT_THAT(FailureOf([&] { db->SwapRandomise(1); }), HasSubstr("unbin"));
}

}  // namespace
}  // namespace kav::test
