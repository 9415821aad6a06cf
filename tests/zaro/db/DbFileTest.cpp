/*
 * Writes small database files into a temporary directory, reads them and compares rows,
 * statistics, warnings, failure messages or the file written back. The native format carries a
 * header whose counts repeat what the rows say, while the plain .dat format has rows only. Most
 * cases start from one native sample, and single edits to its text give the damaged variants.
 * Output is silenced by the fixture, so tests that look at messages raise the level or start the
 * logger themselves.
 */
#include <gmock/gmock.h>

#include "qtils/ScopedValue.h"
#include "qtils/logger/Logger.h"
#include "support/DatabaseText.h"
#include "support/Failures.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/Workbench.h"
#include "zaro/Zaro.h"
#include "zaro/db/DbAnalyser.h"
#include "zaro/db/DbFile.h"

namespace kav::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// The header agrees with the rows: the bins 3 + 2 + 1 make nT=6, and 2 * 3 + 1 * 2 + 0 make nI=8.
// The size is 6 * log2(8 / 3) + 2 * 2 = 12.49022. The sample also holds an alphabet item that
// never occurs, an empty row, classes out of order and a row number beyond 32 bits. Edits
// elsewhere look up parts of this text, so a change here can make them hit another place.
constexpr std::string_view kNative =
    "kav-1.6\n"
    "mi: nR=3 nT=6 nI=8 aS=4 sS=12.49022 mL=2 b?=1 c?=1 tid?=1\n"
    "ab: 0 1 2 3\nac: 3 3 2 0\nar: 1 1 1 0\nit: 7 3 9 40\ncd: 0, 1 2\ncl: 3 2\n"
    "[17] 2: 0 1 (3) [3]\n"
    "[5000000000] 1: 2 (2) [2]\n"
    "[19] 0:  (1) [3]\n";

class DbFileTest : public testing::Test {
protected:
    // With the type None the reader chooses the form of the rows itself.
    std::unique_ptr<Database> Read(const std::string& name, std::string_view content,
                                   ItemSetType type = ItemSetType::None) const {
        return Database::ReadDatabase(mDir.Write(name, content), {}, type);
    }

    TempDir mDir;

private:
    const ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

TEST_F(DbFileTest, WritesANativeFileBackAsItWas) {
    std::string windows;
    for (const char c : kNative) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Dropping the last "\r\n" also checks that a file may end without a line break.
    windows.resize(windows.size() - 2);
    // Counts beyond the largest signed number, and the database that comes with the program.
    const std::string large =
        "kav-1.6\nmi: nR=1 nT=3000000000 nI=3000000000 aS=1 sS=0.00000 mL=1 b?=1 c?=0 tid?=0\n"
        "ab: 0\nac: 3000000000\nar: 1\n1: 0 (3000000000)\n";
    const std::string example = ReadFile(SourcePath("data/datasets/tictactoe.db"));
    const std::pair<std::string_view, std::string_view> files[] = {
        {kNative, kNative}, {windows, kNative}, {large, large}, {example, example}};
    for (const ItemSetType type : kAllTypes) {
        for (const auto& [text, written] : files) {
            // The name is given without an extension and the file appears as out.db. Its text may
            // not depend on the type that held the rows in memory.
            Read("in.db", text, type)->Write(mDir.Path("out"));
            EXPECT_EQ(mDir.Read("out.db"), written);
        }
    }
}

TEST_F(DbFileTest, ReadsEveryVersionAndFimi) {
    // Items may come unsorted, twice in a row or separated by tabs, and blank lines in a .dat file
    // are skipped. An unknown header line such as "zz" is passed over, and label 65535 is accepted
    // although the class list names only 8. Columns arise where all lines have the same number of
    // values: the first values 3, 2, 3 give "2 3" and the second values 1, 4, 3 give "1 3 4". A
    // blank or shorter line means no columns.
    const struct {
        std::string name, text, rows, columns = {};
    } cases[] = {
        {"a.db", "kav-1.2\n2 3 2 2.7 1 2\n 2 1 \n5 6 \n1 0 \n0\n", "0 1|0"},
        {"a.db", "kav-1.3\n1 4 2 4 1 2 1\n2 2\n5 6\n0 1 (2)\n", "0 1 (2)"},
        {"a.db", "kav-1.4\n1 1 2 0 1 1 0 1\n1 0\n5 6\n1 1 \n0 [1]\n", "0 [1]"},
        {"a.db",
         "kav-1.5\nmi: nR=1 nT=1 nI=2 aS=2 sS=2 mL=2 b?=0 c?=0\nab: 4 9\nac: 1 1\nzz: ?\n3: 9 4 "
         "9\n",
         "4 9"},
        {"a.db",
         "kav-1.6\nmi: nR=2 nT=2 nI=2 aS=1 sS=0 mL=1 b?=0 c?=1 tid?=0\nab: 2\nac: 2\ncl: 8\n"
         "1: 2 [8]\n1: 2 [65535]\n",
         "2 [8]|2 [65535]"},
        {"a.dat", "3 1 \n2\t4\r\n3 3", "1 3|2 4|3", "2 3|1 3 4"},
        {"a.dat", "1 2\n\n3 4\n", "1 2|3 4"},
        {"a.dat", "1 2\n3\n", "1 2|3"},
        {"a.dat", "[17] 3 4 (2)\n[18] 3 5 (1)\n", "[17] 3 4 (2)|[18] 3 5 (1)", "3|4 5"},
        {"a.dat", "0 65535\n128\n", "0 65535|128"},
    };
    for (const auto& file : cases) {
        for (const ItemSetType type : kAllTypes) {
            const auto db = Read(file.name, file.text, type);
            EXPECT_EQ(RowsOf(*db), file.rows);
            EXPECT_EQ(ColumnsOf(*db), file.columns);
            db->Write(mDir.Path("copy"));
            EXPECT_EQ(RowsOf(*Database::ReadDatabase("copy", mDir.Path(), type)), file.rows);
        }
    }
}

TEST_F(DbFileTest, UsesBitmapsOf128BitsWhereTheItemsFit) {
    EXPECT_EQ(Read("a.dat", "127\n")->GetDataType(), ItemSetType::BM128);
    // The alphabet has a single item here, so it is the value 128, beyond the bits 0 to 127, that
    // rules the bitmap out, and not the number of items.
    const auto db = Read("a.dat", "128\n");
    EXPECT_EQ(db->GetDataType(), ItemSetType::Uint16);
    db->Write(mDir.Path("a"));
    EXPECT_EQ(Database::ReadDatabase(mDir.Path("a"))->GetDataType(), ItemSetType::Uint16);
}

TEST_F(DbFileTest, NamesTheFormThatTheRowsAreReadIn) {
    const struct {
        const char* rows;
        ItemSetType asked;
        const char* line;
    } cases[] = {
        {"127\n", ItemSetType::None, "128bit bitmap"},
        {"128\n", ItemSetType::None, "uint16 value arrays"},
        {"128\n", ItemSetType::BAI32, "32bit bitmap array"},
    };
    for (const auto& file : cases) {
        // The first read and the write happen while output is still silenced, so the capture below
        // holds only what the second read prints.
        Read("a.dat", file.rows)->Write(mDir.Path("a"));
        // This guard ends with each pass of the loop, which makes the next pass start silent
        // again.
        const ScopedValue<uint8_t> heard(Zaro::sOutputLevel, 2);
        testing::internal::CaptureStdout();
        Database::ReadDatabase(mDir.Path("a"), {}, file.asked);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr(Format(" * Internal datatype:\t%s\n", file.line)));
    }
}

TEST_F(DbFileTest, TheRowsDecideWhereTheHeaderCountsWrong) {
    // Facts that a header could get wrong are put into one string, so a file with a wrong header
    // can be compared with the correct one at once.
    const auto facts = [](const Database& db) {
        std::string text = Format("%d %d %d %.5f", db.GetNumTransactions(), db.GetNumItems(),
                                  db.GetMaxSetLength(), db.GetStdDbSize());
        for (const auto& [item, count] : db.GetAlphabet()) text += Format(" %d:%d", item, count);
        return text;
    };
    const std::string truth = facts(*Read("a.db", kNative));
    const std::pair<std::string_view, std::string_view> edits[] = {
        {"nT=6", "nT=7"}, {"nI=8", "nI=2"}, {"ac: 3 3 2 0", "ac: 3 1 2 0"},
        {"mL=2", "mL=1"}, {"mL=2", "mL=9"}, {"sS=12.49022", "sS=1"},
    };
    for (const auto& [from, to] : edits) {
        std::string text(kNative);
        text.replace(text.find(from), from.size(), to);
        // The logger is started before the read and cleaned up after the capture has ended, once
        // for each edit, so that the warnings of one file do not mix with those of the next.
        Logger::Init(false, 1, 0, 0);
        testing::internal::CaptureStdout();
        const auto db = Read("a.db", text);
        const std::string warnings = testing::internal::GetCapturedStdout();
        Logger::CleanUp();
        EXPECT_EQ(facts(*db), truth) << to;
        // A longest row that is too long is left when items are taken out, and the size is
        // always computed afresh: neither is worth a warning.
        const bool wrong = to != "mL=9" && to != "sS=1";
        EXPECT_EQ(warnings.find("the header has the wrong") != std::string::npos, wrong) << to;
    }
}

TEST_F(DbFileTest, RefusesBrokenFiles) {
    // Only the first match is replaced. The call returns a reference to the local string, but the
    // lambda's deduced return type is a plain string, so the caller gets a copy.
    const auto native = [](std::string_view from, std::string_view to) {
        std::string text(kNative);
        return text.replace(text.find(from), from.size(), to);
    };
    // An exaggerated nR must end in a failure about missing rows, and an extra number in an old
    // header is an error too. Item 4 is outside the alphabet 0 to 3. Once a .dat line has a count
    // in parentheses, the following lines need one as well. In the last two cases each count fits
    // in 32 bits, but the sum does not: 4294967295 + 1, and 4294967294 + 2 + 1.
    const struct {
        std::string name, text, failure;
    } cases[] = {
        {"a.db", "1 2 3\n", "Can only read kav database files."},
        {"a.db", native("1.6", "1.7"), "Can only read kav database version 1.2-1.6 files."},
        {"a.db", native("nR=3", "nR=4000000000"), "Did not read numRows rows. Invalid database."},
        {"a.db", native("aS=4", "aS=4000000000"), "Number out of range."},
        {"a.db", native("aS=4", "aS=5"), "Expected an alphabet item."},
        {"a.db", native("b?=1", "b?=2"),
         "Damaged header: the field b? is '2', but it takes 0 or 1."},
        {"a.db", native("c?=1", "c?=01"), "the field c? is '01', but it takes 0 or 1."},
        {"a.db", native("tid?=1", "tid?="), "the field tid? is empty, but it takes 0 or 1."},
        {"a.db", native("tid?=1", "tid?=1 foo=1"), "line 2: at \"foo=1\""},
        {"a.db", "kav-1.3\n1 4 2 4 1 2 -1\n2 2\n5 6\n0 1 (2)\n", "the field b? is '-1'"},
        {"a.db", "kav-1.2\n1 1 2 0 1 1 0\n1 0\n5 6\n0\n", "Expected the end of the line."},
        {"a.db", native("1: 2 (", "1: 4 ("), "Item not in alphabet!"},
        {"a.db", native("1: 2 (", "2: 2 ("), "Expected an item."},
        {"a.db", native("(2)", "(0)"), "at least 1"},
        {"a.db", native("[2]\n", "[4]\n"), "Class label not in the class definition."},
        {"a.db", native("cl: 3 2", "cl: 3 2 3"), "A class value is listed twice."},
        {"a.db", native("it: 7 3 9 40", "it: 7 3 9 3"), "listed twice in the translation"},
        {"a.db", "kav-1.2\n1 1 2 0 1 1\n1 0\n7 7\n0\n", "listed twice in the translation"},
        {"a.dat", "", "Error while scanning DB (at first line)."},
        {"a.dat", "1 65536\n", "Number out of range. Items run from 0 to 65535."},
        {"a.dat", "1 2\n1,2\n", "line 2"},
        {"a.dat", "1 -2\n", "Expected an item."},
        {"a.dat", "1 (2)\n1\n", "line 2"},
        {"a.dat", "1 (4294967295)\n2 (1)\n", "at most 4294967295 transactions"},
        {"a.db", native("(3)", "(4294967294)"), "at most 4294967295 transactions"},
    };
    for (const auto& file : cases) {
        // The message has to name the file as well as the cause.
        EXPECT_THAT(FailureOf([&] { Read(file.name, file.text); }),
                    AllOf(HasSubstr(file.failure), HasSubstr(file.name)));
    }
}

TEST_F(DbFileTest, AFileCutAnywhereFailsOrIsShorter) {
    // The loop stops before the cut that would lose only the final line break, because such a file
    // is complete and reads well.
    for (size_t size = 0; size + 1 < kNative.size(); ++size) {
        EXPECT_NE(FailureOf([&] { Read("a.db", kNative.substr(0, size)); }), "no failure") << size;
    }
    const std::string fimi = "[1] 3 4 (2)\n[2] 5 (1)\n";
    for (size_t size = 0; size < fimi.size(); ++size) {
        // A .dat file has no header to tell its length, so a cut one may still be read. The
        // expectation runs only if the read succeeds, and the rows must then be a beginning of the
        // full text; a failure is equally acceptable, so the result is ignored.
        FailureOf([&] {
            EXPECT_THAT("[1] 3 4 (2)|[2] 5 (1)",
                        testing::StartsWith(RowsOf(*Read("a.dat", fimi.substr(0, size)))));
        });
    }
}

TEST_F(DbFileTest, CompletesFileNames) {
    const auto db = MakeDatabase({{1}});
    const auto written = [&](const std::string& name, DbFileType encoding) {
        // The call returns the full path, from which the directory is cut to leave the completed
        // name.
        return Database::WriteDatabase(*db, name, mDir.Path(), encoding).substr(mDir.Path().size());
    };
    EXPECT_EQ(written("x", DbFileType::None), "x.db");
    EXPECT_EQ(written("x.db", DbFileType::Kav), "x.db");
    EXPECT_EQ(written("x.dat", DbFileType::Kav), "x.dat.db");
    // An extension that is not known counts as part of the name, and reading "x.foo" completes it
    // in the same way.
    EXPECT_EQ(written("x.foo", DbFileType::None), "x.foo.db");
    EXPECT_EQ(Database::ReadDatabase("x.foo", mDir.Path())->GetName(), "x.foo");
    // With no encoding given, the extension decides, and .dat is not a form that can be written.
    EXPECT_THAT(FailureOf([&] { written("x.dat", DbFileType::None); }),
                HasSubstr("Error: Could not write database.\n"));
    // The file x.db exists by now, but the requested encoding makes the reader look for x.dat.
    EXPECT_THAT(FailureOf([&] { Database::ReadDatabase("x", mDir.Path(), {}, DbFileType::Fimi); }),
                AllOf(HasSubstr("does not seem to exist"), HasSubstr("x.dat")));
}

TEST_F(DbFileTest, StoresAndRetrievesInTheRepository) {
    const ScopedValue data(Zaro::sDataDir, mDir.Path());
    const ScopedValue repository(Zaro::sDbReposDir, mDir.Path("sets/"));
    // Writing this file makes the directory sets/shop/ exist. The database lands there because the
    // part of its name before the bracket is "shop".
    mDir.Write("sets/shop/readme", "");
    Database::StoreDatabase(*MakeDatabase({{1}}), "shop[x]");
    EXPECT_EQ(Database::RetrieveDatabase("shop[x]")->GetFullPath(),
              mDir.Path("sets/shop/shop[x].db"));
    mDir.Write("shop[x].db", kNative);
    // A name with its extension finds the file in the data directory, not the stored one of the
    // same name in the repository.
    EXPECT_EQ(Database::RetrieveDatabase("shop[x].db")->GetPath(), mDir.Path());

    for (const auto& [name, failure] : {std::pair{"sets/shop", "not a path"},
                                        {"shop.txt", "Unknown database encoding."},
                                        {"shop", "Unable to retrieve shop from"}}) {
        // The init-capture makes a copy of the name, since the structured binding itself cannot be
        // captured.
        EXPECT_THAT(FailureOf([name = name] { Database::RetrieveDatabase(name); }),
                    HasSubstr(failure));
    }
}

TEST_F(DbFileTest, StandardLengthsFile) {
    const auto db = Read("a.dat", "1 7\n7 9\n");
    db->WriteStdLengths(mDir.Path("lengths"));
    // Item 7 has 2 of 4 occurrences and costs 1 bit, while 1 and 9 cost 2 bits each. The lines
    // follow the alphabet, after its size and the laplace flag.
    EXPECT_EQ(mDir.Read("lengths"), "kavstdlen-1.0\n3 0\n2.000000\n1.000000\n2.000000\n");
    // Changing the lengths first shows that the 1 checked below comes from the file.
    db->ComputeStdLengths(true);
    db->ReadStdLengths(mDir.Path("lengths"));
    EXPECT_EQ(db->GetStdLengths()[7], 1);
    EXPECT_THAT(FailureOf([&] { MakeDatabase({{0}})->ReadStdLengths(mDir.Path("lengths")); }),
                HasSubstr("Incorrect alphabet size: 3 != 1"));

    mDir.Write("broken", "kavstdlen-1.0\n3 2\n2.0\n1.0\n2.0\n");
    EXPECT_THAT(FailureOf([&] { db->ReadStdLengths(mDir.Path("broken")); }),
                HasSubstr("the field laplace is '2', but it takes 0 or 1."));
    for (const char* broken : {"1e30", "-1", "nan", "inf"}) {
        // The damaged value is the second, which belongs to item 7. A refused file must leave the
        // old length of that item in place.
        mDir.Write("broken", Format("kavstdlen-1.0\n3 0\n2.0\n%s\n2.0\n", broken));
        EXPECT_THAT(FailureOf([&] { db->ReadStdLengths(mDir.Path("broken")); }),
                    HasSubstr("A std length must be from 0 to 1000000 bits."))
            << broken;
        EXPECT_EQ(db->GetStdLengths()[7], 1) << broken;
    }
}

TEST_F(DbFileTest, AnalysisReport) {
    DbAnalyser::Analyse(*Read("a.db", kNative), mDir.Path("report"));
    // Percentages in the alphabet are shares of transactions, so 3 of 6 is 50.0%, and the average
    // row length is 8 items over 6 transactions. Each item is shown with its translation, as in
    // "0=>7".
    EXPECT_EQ(mDir.Read("report"),
              "** DWISK database analysis **\n\n* General information\n\n"
              "Number of rows:\t\t\t3\nHas bin sizes:\t\t\tyes\n# transactions:\t\t\t6\n"
              "Number of items:\t\t8\nAverage row length:\t\t1.33\nAlphabet length:\t\t4\n"
              "Standard DB size:\t\t12.49\nCurrent data type:\t\tbit\n"
              "\n* Alphabet\n\nValue\t\tCount\t\t\t\tStdLength\n"
              "0=>7\t\t     3 (50.0%)\t\t\t1.415\n1=>3\t\t     3 (50.0%)\t\t\t1.415\n"
              "2=>9\t\t     2 (33.3%)\t\t\t2.000\n3=>40\t\t     0 (0.0%)\t\t\t0.000\n"
              "\n* Row lengths:\n\n"
              "    1 =>     1  |      2 (50.0%)\n    2 =>     1  |      3 (33.3%)\n");

    // Without a translation the item is printed alone, and without bins the row lengths have no
    // transaction column. Length 1 is listed although no row has it.
    DbAnalyser::Analyse(*Read("a.dat", "500 900\n"), mDir.Path("report"));
    EXPECT_THAT(mDir.Read("report"), testing::EndsWith("900\t\t     1 (100.0%)\t\t\t1.000\n"
                                                       "\n* Row lengths:\n\n"
                                                       "    1 =>     0\n    2 =>     1\n"));
}

}  // namespace
}  // namespace kav::test
