/*
 * Checks that class labels, which are kept apart from the items of a row, follow their rows
 * through changes, copies and splits. Each change starts from a fresh sample of five rows, and its
 * result is compared as text with the label in brackets.
 */
#include <gmock/gmock.h>

#include "qtils/ScopedValue.h"
#include "support/DatabaseText.h"
#include "support/Failures.h"
#include "support/SampleData.h"
#include "zaro/Zaro.h"
#include "zaro/db/ClassedDatabase.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ClassedDatabaseTest : public testing::Test {
protected:
    /// The rows "1 2 [9]|0 [8]|1 2 [8]|1 2 [9]|2 [9]".
    static ClassedDatabase Sample() {
        const auto db = MakeDatabase({{1, 2, 9}, {0, 8}, {1, 2, 8}, {1, 2, 9}, {2, 9}});
        // Items 8 and 9 become the class labels and no longer count as items of the rows.
        db->SetClassDefinition({8, 9});
        return {*db, true};
    }

private:
    const ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

TEST_F(ClassedDatabaseTest, LabelsStayWithTheirRows) {
    // Binning joins rows only if their labels agree too, so "1 2" stays as two rows, for 8 and 9.
    // A row that loses its last item disappears with its label. Translation renumbers labels as
    // well: 9 becomes 3 and 8 becomes 4.
    const std::pair<std::function<void(Database&)>, std::string> cases[] = {
        {[](Database& db) { db.SwapRows(0, 1); }, "0 [8]|1 2 [9]|1 2 [8]|1 2 [9]|2 [9]"},
        {[](Database& db) { db.RandomizeRowOrder(3), db.Bin(); },
         "0 (1) [8]|1 2 (1) [8]|1 2 (2) [9]|2 (1) [9]"},
        {[](Database& db) { db.Transform("bin,unbin"); }, "0 [8]|1 2 [8]|1 2 [9]|1 2 [9]|2 [9]"},
        {[](Database& db) { db.RemoveDuplicateTransactions(); }, "0 [8]|1 2 [8]|1 2 [9]|2 [9]"},
        {[](Database& db) {
             db.RemoveItems(Items{0, 1});
         },
         "2 [9]|2 [8]|2 [9]|2 [9]"},
        {[](Database& db) { db.RemoveFrequentItems(0.5F); }, "0 [8]"},
        {[](Database& db) { db.RemoveTransactionsLongerThan(1); }, "0 [8]|2 [9]"},
        {[](Database& db) { db.TranslateForward(); }, "0 1 [3]|2 [4]|0 1 [4]|0 1 [3]|0 [3]"},
    };
    for (const auto& [change, rows] : cases) {
        ClassedDatabase db = Sample();
        change(db);
        EXPECT_EQ(RowsOf(db), rows);
        EXPECT_EQ(RowsOf(ClassedDatabase(db, true)), rows);
        // Class supports count rows, not transactions: the binned case has 4 rows for 5
        // transactions.
        EXPECT_EQ(db.GetClassSupports()[0] + db.GetClassSupports()[1], db.GetNumRows()) << rows;
    }
}

TEST_F(ClassedDatabaseTest, SplitsOnLabelsAndOnSets) {
    ClassedDatabase db = Sample();
    EXPECT_THAT(db.GetClassSupports(), ElementsAre(2, 3));
    EXPECT_EQ(RowsOf(*db.SplitOnClassLabels()[0]), "0|1 2");
    EXPECT_EQ(RowsOf(*db.SplitOnClassLabelsComplement()[0]), "1 2|1 2|2");
    // Part 0 holds the rows without the set and part 1 those with it; a part without rows is still
    // a database.
    EXPECT_EQ(RowsOf(*db.SplitOnItemSet(*db.CreateItemSet(Items{1}))[0]), "0 [8]|2 [9]");
    EXPECT_EQ(RowsOf(*db.SplitOnItemSet(*db.CreateItemSet(Items{5}))[1]), "");
    EXPECT_EQ(db.Clone()->GetType(), DatabaseType::Plain);
    EXPECT_THAT(FailureOf([&] { db.SetClassLabels({8, 8, 8, 8, 8}); }), HasSubstr("Cannot reset"));
}

}  // namespace
}  // namespace kav::test
