/*
 * Covers what the list-based code tables share and where they differ: the names the factory takes,
 * what a variant refuses, what it logs, and the sizes it computes. Most tests use the same three
 * rows and two elements, whose usages can be counted by hand, so expected sizes are written as
 * formulas and not as measured numbers. The standard code table, which prices single items, is
 * tested at the end with rows of its own.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "blocks/dwisk/codetable/StandardCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CPACodeTable.h"
#include "qtils/LogFile.h"
#include "support/Failures.h"
#include "support/SampleTable.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::StartsWith;

const Rows kRows = {{0, 1, 2}, {0, 1, 2}, {0, 1, 3}};
// With both elements, 0 1 2 covers the first two rows, and 0 1 with item 3 covers the last, so the
// usages are 2 and 1 for the elements and 0, 0, 0, 1 for the items.
const Rows kElements = {{0, 1}, {0, 1, 2}};

TEST(ListCodeTable, TheFactoryKnowsEveryName) {
    // The options may come in any order, so -length-inv-ov and -ov-length-inv share a short name.
    // A table named without a cover order takes stack. The reorderly name keeps its options in the
    // configuration name, written out in a fixed order, while the other orderly names drop them
    // there.
    const std::array<const char*, 3> cases[] = {
        {"coverfull", "cf", "coverfull"},
        {"coverpartial-basic", "cp", "coverpartial"},
        {"ccoverpartial", "ccp", "ccoverpartial"},
        {"ccoverpartial-usg", "ccpu", "ccoverpartial-usg"},
        {"coverpartial-orderly", "cpos", "coverpartial-orderly"},
        {"coverpartial-orderly-length-ov", "cpol-ov", "coverpartial-orderly"},
        {"coverpartial-alt-orderly", "cpoas", "coverpartial-alt-orderly"},
        {"coverpartial-alt-orderly-area-inv", "cpoaai", "coverpartial-alt-orderly"},
        {"coverpartial-usg-orderly-length-inv-ov", "cpuoli-ov", "coverpartial-usg-orderly"},
        {"coverpartial-usg-orderly-ov-length-inv", "cpuoli-ov", "coverpartial-usg-orderly"},
        {"coverpartial-reorderly-ic-ov", "cpros-ov", "coverpartial-reorderly-stack-ov-ic"},
    };
    for (const auto& [name, shortName, configName] : cases) {
        const auto table = CodeTable::Create(name, ItemSetType::BM128);
        EXPECT_EQ(table->GetShortName(), shortName);
        EXPECT_EQ(table->GetConfigName(), configName);
    }
    // Each word behind the base name is one that the table takes, given once.
    const std::pair<const char*, const char*> kRefused[] = {
        {"coverpartial-orderly-lenght",
         "name coverpartial-orderly-lenght: 'lenght' [code table = "
         "coverpartial-orderly-lenght; allowed after "
         "coverpartial-orderly: -random, -length-inv, -length, "
         "-area-inv, -area, -stack-inv, -stack, -ov, each at"},
        {"coverpartial-alt-orderly-length-inverse", ": 'inverse' ["},
        {"coverpartial-usg-orderly-ic", ": 'ic' ["},
        {"coverpartial-reorderly-icx",
         ": 'icx' [code table = coverpartial-reorderly-icx; allowed "
         "after coverpartial-reorderly: -random, "},
        {"coverpartial-reorderly-ic", "no failure"},
        {"coverpartial-orderlyx", ": 'x' ["},
        {"coverpartial-orderly-", ": '' ["},
        {"coverpartial-orderly-length-stack", "has two cover orders, length and stack. ["},
        {"coverpartial-reorderly-ov-ic-ov", "has -ov twice. ["},
    };
    for (const auto& refused : kRefused) {
        EXPECT_THAT(FailureOf([&] { CodeTable::Create(refused.first, ItemSetType::BM128); }),
                    testing::HasSubstr(refused.second))
            << refused.first;
    }
    // The missing data type gives a null pointer, whereas the unknown name below is a failure.
    EXPECT_EQ(CodeTable::Create("coverpartial", ItemSetType::None), nullptr);
    EXPECT_THAT(FailureOf([] { CodeTable::Create("coverpartial-alt", ItemSetType::BM128); }),
                StartsWith("Create -  - Unable to create codetable for type coverpartial-alt ["));
}

TEST(ListCodeTable, RefusesWhatAVariantCannotDo) {
    const auto db = MakeDatabase(kRows, ItemSetType::Uint16, true);
    // Building the table with elements already covers the database, so the refusal comes out of
    // MakeTable itself.
    const auto covering = [&](const char* name) {
        return FailureOf([&] { MakeTable(name, *db, kElements); });
    };
    EXPECT_THAT(covering("ccoverpartial-usg"), StartsWith("CoverBinnedDB - Not implemented."));
    EXPECT_THAT(covering("coverpartial-usg-orderly"), StartsWith("CoverBinnedDB - Not impl"));
    EXPECT_THAT(covering("coverpartial-reorderly"), StartsWith("Kan ik nog niet"));
    // Here the rows have no bins, and it is the item set type that the table can't take.
    const auto plain = MakeDatabase(kRows, ItemSetType::Uint16);
    EXPECT_THAT(FailureOf([&] {
                    CPACodeTable().UseThisStuff(*plain, ItemSetType::Uint16, CTInitType::Standard);
                }),
                StartsWith("GetUncoveredAttributesIn :: Not Implemented for this CoverSet"));
    EXPECT_THAT(FailureOf([&] { MakeTable("ccoverpartial", *db)->GetPrePruneList(); }),
                StartsWith("GetPrePruneList - "));
    EXPECT_THAT(FailureOf([&] { MakeTable("coverpartial-basic", *db)->CommitAllDels(false); }),
                StartsWith("CommitAllDels - "));
    EXPECT_THAT(FailureOf([&] { MakeTable("coverpartial-orderly", *db)->Clone(); }),
                testing::MatchesRegex("Clone - Not implemented.*single-.*"));
}

TEST(ListCodeTable, LogsItsChanges) {
    const std::pair<const char*, const char*> cases[] = {
        {"coverfull", "log\nlog\n"},
        {"coverpartial-basic", "+ 0 1 2 (2,2) \n- 0 1 (0,3) \n0\n"},
        {"ccoverpartial", "+ 3:0 1 2 (2,2) 7\n  0+2 1-2 \n- 2:0 1 (0,3) \n  1-1 \n0\n"},
        {"ccoverpartial-usg", "+ 3:0 1 2 (2,2) 7\n  0+1 1-2 \n- 2:0 1 (0,3) \n  1-1 \n0\n"},
    };
    const auto db = MakeDatabase(kRows);
    const TempDir dir;
    for (const auto& [name, expected] : cases) {
        // Declared before the table, which keeps a pointer to it, so that the log outlives the
        // table.
        LogFile log;
        log.Open(dir.Path("log"), LogFile::Mode::Replace);
        const auto table = MakeTable(name, *db, {{0, 1}});
        // Set after the first element is in, so the log begins with the candidate. The 7 passed
        // with it comes back at the end of its line.
        table->SetCTLogFile(&log);
        TryCandidate(*table, {0, 1, 2}, 7);
        table->CommitAdd(true);
        // The pending deletion needs a new cover before it is committed, and the entry therefore
        // shows 0 1 with usage 0.
        table->Del(*table->GetPostPruneList().at(0), Deletion::Pending);
        table->CoverDB(table->GetCurStats());
        table->CommitLastDel(true);
        table->CommitAdd(true);
        // The log is still open at this point, so the entries have to be in the file already.
        EXPECT_EQ(dir.Read("log"), expected) << name;
    }
}

TEST(ListCodeTable, MeasuresOtherDataWithCorrectionsAndTheEscapeCode) {
    const auto db = MakeDatabase(kRows, ItemSetType::BM128, true);
    const ItemSetPtr unseen = db->CreateItemSet(Items{2, 3});
    const std::vector<double> lengths = {10, 20, 30, 40};
    for (const char* name : {"coverfull", "ccoverpartial"}) {
        const auto table = MakeTable(name, *db, kElements);  // Usages 2, 1 and 0, 0, 0, 1.
        // The total usage is 4. Two rows take the code of usage 2, at 1 bit each, and the third
        // takes two codes of usage 1, at 2 bits each.
        EXPECT_DOUBLE_EQ(table->CalcEncodedDbSize(*db), 2 * 1 + 2 + 2);
        // Item 2 has no usage and thus no code of its own, and without an escape code the lengths
        // passed in can't help.
        EXPECT_EQ(table->CalcTransactionCodeLength(*unseen, lengths), INFINITY);

        table->AddSTSpecialCode();
        // The escape code raises the total to 5. Item 2 costs one escape code and its given length
        // of 30, and item 3 costs its own code; both codes have usage 1, hence twice log2(5).
        EXPECT_DOUBLE_EQ(table->CalcTransactionCodeLength(*unseen, lengths), 30 + 2 * Log2(5));

        table->AddOneToEachUsageCount();
        table->CalcTotalSize(table->GetCurStats());
        // The usages become 3, 2, 1, 1, 1 and 2, and the escape code stays at 1, which makes 11.
        // The first two rows use the code of 3, and the third uses both codes of 2.
        EXPECT_DOUBLE_EQ(table->GetCurStats().encDbSize, 2 * Log2(11 / 3.0) + 2 * Log2(11 / 2.0));
    }
}

TEST(ListCodeTable, CoversListedRowsAndNormalises) {
    const auto db = MakeDatabase(kRows);
    const auto table = MakeTable("coverfull", *db, kElements);
    CoverStats stats;
    table->CoverMaskedDB(stats, RowList{2}, true);
    // All six codes start at one, and row 2 adds a use of 0 1 and one of item 3.
    EXPECT_EQ(stats.usgCountSum, 6 + 2);
    // Brings back the usages of the full cover, which the next step scales.
    table->RollbackCounts();

    table->NormalizeUsageCounts(100);
    EXPECT_EQ(table->GetCodes()[0].usage, 50);
    // Scaled from 4 to 100, the usages are 50, 25 and 25. The three unused items get 1 each, which
    // makes 103.
    EXPECT_EQ(table->GetCurStats().usgCountSum, 103);
}

TEST(ListCodeTable, AnUnusedCandidateGainsNothingFromTheStartingSizes) {
    const auto db = MakeDatabase(kRows);
    db->ComputeStdLengths(true);
    for (const char* name : {"coverfull", "coverpartial-basic"}) {
        const auto table = MakeTable(name, *db);
        // No row holds all four items, so the candidate stays at usage 0. The sizes must be equal
        // to the last bit, so the start has to be measured as later covers are.
        TryCandidate(*table, {0, 1, 2, 3});
        EXPECT_EQ(table->GetCurStats().size, table->GetPrevStats().size) << name;
    }
}

TEST(ListCodeTable, ACopyOfTheCoverFullTableSharesNothing) {
    const auto db = MakeDatabase(kRows);
    const auto table = MakeTable("coverfull", *db, {{0, 1}});
    const auto copy = table->Clone();
    TryCandidate(*copy, {0, 1, 2});
    copy->CommitAdd(false);
    // Shared codes would show here as 1, since the candidate takes two of the three rows in the
    // copy.
    EXPECT_EQ(table->GetCodes().at(0).usage, 3);
    EXPECT_EQ(copy->GetCurStats().size, MakeTable("coverfull", *db, kElements)->GetCurStats().size);
}

TEST(StandardCodeTable, PricesItemsByTheirCounts) {
    // The database is a temporary that is gone after this statement, so the table can't lean on it
    // later.
    StandardCodeTable table(*MakeDatabase({{0, 3}, {1, 3}}));
    table.RemoveLaplace();
    // The counts are 1, 1, 0 and 2 out of 4. Item 0 costs log2(4) = 2 and item 3 costs 1, while
    // item 2, which occurs in no row, counts as 0 and not as infinite.
    EXPECT_DOUBLE_EQ(table.GetCodeLength(Items{0, 2, 3}), 2 + 0 + 1);
    table.AddLaplace();
    // One more for each item makes the total 8, and item 2 with a count of 1 costs log2(8) = 3.
    EXPECT_DOUBLE_EQ(table.GetCodeLength(2), 3);
    table.RemoveLaplace();
    EXPECT_EQ(table.GetCodeLength(2), 0);
    // The alphabet ends at item 3, so 4 is a failure and not an item without a count.
    EXPECT_THROW(table.GetCodeLength(Items{0, 4}), Failure);
}

}  // namespace
}  // namespace kav::test
