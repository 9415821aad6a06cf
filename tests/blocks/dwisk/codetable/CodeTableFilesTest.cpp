/*
 * Checks the text that code tables read and write, on a three-row database small enough to work
 * out by hand. The fixture builds a table of two elements, and the tests compare its files
 * literally: the table itself, the encoded database, and the reports on codes, counts, lengths and
 * differences. Reading is tested by loading a text and writing it again, so that different
 * spellings of one table must end in the same file. Broken input has to fail with a message that
 * names the cause.
 */
#include <gmock/gmock.h>

#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/SampleTable.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

// The header gives 2 elements, 4 items in the alphabet, a maximum length of 3 and a flag for bin
// counts. Behind each set stand its usage and its support: 0 1 2 covers two rows, which leaves 0 1
// a usage of 1 although it occurs in all three.
constexpr const char* kFile =
    "kavct-1.0\n2 4 3 0\n0 1 2 (2,2)  \n0 1 (1,3)  \n0 (0,3)\n1 (0,3)\n2 (0,2)\n3 (1,1)\n";

class CodeTableFiles : public testing::Test {
protected:
    // Loads the text into a table without elements and returns what that table writes. The input
    // name in.ct matters, since one of the broken files is recognised by it in the message.
    std::string Reloaded(const std::string& text) {
        const auto loaded = MakeTable("coverfull", *db);
        loaded->ReadFromDisk(dir.Write("in.ct", text));
        loaded->WriteToDisk(dir.Path("out.ct"));
        return dir.Read("out.ct");
    }

    // The order of these members counts: the table is built from the database, and goes before it
    // because members are destroyed in reverse.
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
    TempDir dir;
    std::unique_ptr<Database> db = MakeDatabase({{0, 1, 2}, {0, 1, 3}, {0, 1, 2}});
    std::unique_ptr<CodeTable> table = MakeTable("coverfull", *db, {{0, 1}, {0, 1, 2}});
};

TEST_F(CodeTableFiles, WritesTheTableAndReadsEveryFormOfIt) {
    table->WriteToDisk(dir.Path("table.ct"));
    EXPECT_EQ(dir.Read("table.ct"), kFile);
    // Windows line ends, items in another order and a last line without its end change nothing.
    EXPECT_EQ(Reloaded("kavct-1.0\r\n2 4 3 0\r\n2 1 0 (2,2)\r\n0 1 (1,3)\r\n"
                       "0 (0,3)\r\n1 (0,3)\r\n2 (0,2)\r\n3 (1,1)"),
              kFile);
    // This form has neither a header nor supports, yet the supports are in the file written from
    // it.
    EXPECT_EQ(Reloaded("0 1 2 (2) \n0 1 (1) \n0 (0)\n1 (0)\n2 (0)\n3 (1)\n"), kFile);

    // The usages 2 and 1 of the elements and 1 of item 3 add up to 4.
    EXPECT_EQ(CodeTable::LoadCodeTable(dir.Path("table.ct"), *db)->GetCurStats().usgCountSum, 4);
    EXPECT_EQ(CodeTable::LoadCodeTable(dir.Path("missing.ct"), *db), nullptr);
}

// Whatever start the table that wrote the file had, the sizes of a loaded one are whole.
TEST_F(CodeTableFiles, ALoadedTableIsMeasuredInFull) {
    table->WriteToDisk(dir.Path("table.ct"));
    const auto loaded = CodeTable::LoadCodeTable(dir.Path("table.ct"), *db);
    loaded->CoverDB(loaded->GetCurStats());
    EXPECT_NEAR(loaded->GetCurStats().size, table->GetCurStats().size, 1e-9);
    EXPECT_NEAR(loaded->CalcCodeTableSize(), table->GetCurStats().encCTSize, 1e-9);
}

TEST_F(CodeTableFiles, RefusesBrokenFiles) {
    // Most rows break one header field or one line behind a valid header. The header decides how a
    // line is read: with 0 elements announced, 0 1 stands where a single item belongs, and with 1
    // announced, a lone 0 stands where an element belongs. Item 4 lies just outside the alphabet
    // of 0 to 3.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Could not read CodeTable file."},
        {"nonsense\n", "Could not read CodeTable file."},
        {"kavct-1.0\n1 4 2\n", "Could not read appropiate kavct-1.0 header."},
        {"kavct-1.0\n1 4 2 7\n0 1 (1,3)\n", "the field bin counts is '7', but it takes 0 or 1."},
        {"kavct-1.0\n1 4 2 0 1\n0 1 (1,3)\n", "Expected the end of the line."},
        {"kavct-1.0\n0 5 1 0\n", "Alphabet length CodeTable != alphabet length Database."},
        {"kavct-1.0\n4000000000 4 2 0\n0 1 (1,3)\n", "where's my itemset?"},
        {"kavct-1.0\n1 4 2 0\n\n", "no itemset here!"},
        {"kavct-1.0\n1 4 2 0\n5\n", "no itemset here!"},
        {"kavct-1.0\n1 4 2 0\n0 (0,3)\n", "expected an element"},
        {"kavct-1.0\n0 4 2 0\n0 1 (1,3)\n", "expected one item"},
        {"kavct-1.0\n0 4 1 0\n0 (1,3)\n0 (1,3)\n", "a new one"},
        {"kavct-1.0\n1 4 2 0\n0 1 2 (1,3)\n", "More items than the maximum"},
        {"kavct-1.0\n1 4 2 0\n0 4 (1,3)\n", "Item not in alphabet!"},
        {"kavct-1.0\n1 4 2 0\n0 1 (1,3", "in.ct"},
    };
    for (const auto& broken : cases) {
        EXPECT_THAT(FailureOf([&] { Reloaded(broken.first); }), HasSubstr(broken.second));
    }
}

TEST_F(CodeTableFiles, AnUnwritableTableIsReportedAndFailsTheProcess) {
    // Runs in the child process of the death test. The write has to return, not throw, for
    // ExitStatus to be reached, and _Exit ends the child without exit handlers or static
    // destructors.
    const auto write = [&] {
        table->WriteToDisk(dir.Path("missing/table.ct"));
        std::_Exit(ExitStatus());
    };
    EXPECT_EXIT(write(), testing::ExitedWithCode(1), "missing/table.ct");
}

TEST_F(CodeTableFiles, EncodesTheDatabase) {
    for (const char* name : {"coverfull", "coverpartial-orderly-length"}) {
        table = MakeTable(name, *db, {{0, 1}, {0, 1, 2}});
        const auto encoded = table->EncodeDB(true, dir.Path("db"));
        // Elements take the first codes and items follow, so with two elements item 3 becomes 2 +
        // 3 = 5. Row 1, which is 0 1 3, is then element 1 and code 5.
        EXPECT_EQ(encoded->GetRow(1).GetValues(), (Items{1, 5}));
        EXPECT_EQ(dir.Read("db.encoded"),
                  "algo=" + table->GetShortName() +
                      "\n{0 1 2 (2/2)} \n{0 1 (1/3)} {3} \n{0 1 2 (2/2)} \n");
    }
    // Without the items, code 5 counts no rows although item 3 is used once, but its column still
    // stands for item 3.
    const auto bare = table->EncodeDB(false, "");
    EXPECT_EQ(bare->GetAlphabetNumRows(), (std::vector<uint32_t>{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(bare->GetColumnDefinition().at(5)->GetValues(), Items{3});
}

TEST_F(CodeTableFiles, WritesCodesCountsLengthsAndCovers) {
    const std::string path = dir.Path("report");
    const auto encoded = table->EncodeDB(true, "");
    // The translator is built from the encoded database once its essentials are computed, and has
    // to be set before anything is translated.
    encoded->ComputeEssentials();
    encoded->SetItemTranslator(encoded->BuildItemTranslator());
    encoded->TranslateForward();
    table->WriteCodeFile(*encoded, path);
    EXPECT_THAT(ReadFile(path), testing::StartsWith("0=>0 (2/2):\t\t0 1 2 (2)\n"));
    EXPECT_THAT(ReadFile(path), HasSubstr("=>5 (1):\t\t3\n"));

    table->WriteCountsToFile(path);
    // Two elements and four items are announced first, then come the usages, elements before
    // items.
    EXPECT_EQ(ReadFile(path), "2\n4\n2\n1\n0\n0\n0\n1\n");
    table->WriteCover(table->GetCurStats(), path);
    // A usage of 1 out of 4 gives a length of 2, so the element and item 3 make 4 together.
    EXPECT_THAT(ReadFile(path),
                HasSubstr("\n{0 1} (2.000000) alph: 3\n3=(2.000000) all = 4.000000\n"));

    // Items 0, 1 and 2 have no usage, and so no finite length to write until the correction gives
    // them one.
    EXPECT_THAT(FailureOf([&] { table->WriteCodeLengthsToFile(path); }), HasSubstr("count 0"));
    table->ApplyLaplaceCorrection(0, 1);
    table->WriteCodeLengthsToFile(path);
    // All six codes now weigh the same, whatever their usage was: log2(6) = 2.584963.
    EXPECT_EQ(ReadFile(path), "2.584963,2.584963\n2.584963,2.584963,2.584963,2.584963\n");
}

TEST_F(CodeTableFiles, ReportsOnOneTableAndComparesTwo) {
    ItemSetCollection candidates(db.get());
    candidates.SetLoadedItemSets({db->CreateItemSet(Items{1, 2}), db->CreateItemSet(Items{0, 1})});
    table->WriteStatsFile(candidates, dir.Path("stats"));
    // The element 0 1 2 is not among the candidates, hence the index -1. The lengths here count
    // element usages alone: log2(3/2) = 0.5850 and log2(3/1) = 1.5850.
    EXPECT_EQ(dir.Read("stats"),
              "ctIndex;candIndex;length;count;support;codeLength\n"
              "0;-1;3;2;2;0.5850\n1;1;2;1;3;1.5850\n");

    table->WriteComparisonFile(*MakeTable("coverfull", *db, {{0, 1}}), "A", "B", dir.Path("both"));
    // In the second table 0 1 covers all three rows, which leaves item 2 to be used twice, so
    // usages differ for both 0 1 and item 2.
    EXPECT_EQ(dir.Read("both"),
              "** Comparison of code tables:\n\tA\n\t\t&\n\tB\n\n"
              "-- Intersection\n\n1 < 3\t:\t0 1 (3)\n"
              "\n\n-- Difference A \\ B\n\n0 1 2 (2,2)\n\n\n-- Difference B \\ A\n\n"
              "\n\n-- Alphabet\n\n0:\t    0 =     0\n1:\t    0 =     0\n2:\t    0 <     2\n"
              "3:\t    1 =     1\n\n\n-- Round up\n\n# sets: 2 <> 1\nIntersection: 1\n\n"
              "A \\ B: 1\nB \\ A: 0\n\n\nThe End.\n\n");
}

}  // namespace
}  // namespace kav::test
