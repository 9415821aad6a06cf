/*
 * Runs the datatrans commands, which convert, swap, split and sample databases and convert and
 * merge collections, and checks files, messages and exit status. The fixture gives each test a new
 * Workbench with a four-row t.dat, and settings are built by appending lines to shared texts,
 * where a later key overrides an earlier one. Databases are read back in the test's own process
 * and compared as rows joined by "|", while collections are compared as whole text. Tests of
 * refused or failed runs look as well for changed inputs and leftover output. One test calls
 * DataTransformTH directly instead of running the program.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "qtils/ScopedValue.h"
#include "support/DatabaseText.h"
#include "support/Failures.h"
#include "support/Workbench.h"
#include "tasks/datatrans/DataTransformTH.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

const std::string kTask = "taskclass = datatrans\n";
// The name t fits both t.dat and the t.db that a conversion writes, so the input encoding settles
// which is read. Tests that go on from a converted file append dbinencoding = kav.
const std::string kConvert =
    kTask + "command = convertdb\ndbname = t\ndbinencoding = fimi\ndboutencoding = kav\n";

class DataTransformTest : public testing::Test {
protected:
    // Many expectations below rest on the counts of these four rows: items 1 and 4 occur three
    // times, 8 and 9 twice, 2 and 5 once, and the first and third rows are equal.
    DataTransformTest() { mBench.Write("data/datasets/t.dat", "1 4 8\n2 4 9\n1 4 8\n1 5 9\n"); }

    // Results are loaded as Uint16 whatever data type the program itself worked with, so the rows
    // compare alike.
    std::unique_ptr<Database> Load(const std::string& name) const {
        return Database::ReadDatabase(mBench.Path(name), {}, ItemSetType::Uint16);
    }

    Workbench mBench;

private:
    // Load reads in the test's own process, and this level is meant for the messages of that
    // reading.
    const ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

TEST_F(DataTransformTest, EachConversionStepChangesRowsAndName) {
    // Multiplying by 3 and binning turns the two equal rows into 1 4 8 (6). Transposing lists for
    // each item the rows that hold it; items 1 and 4 have three, so a maximum length of 2 drops
    // them. With an alphabet of 10, the unused items 0, 3, 6 and 7 give empty rows. The bound 0.75
    // is inclusive: items 1 and 4 are in 3 of 4 rows and are removed.
    const struct {
        std::string keys, name, rows;
    } cases[] = {
        {"dboutorderintrans = true\ndboutremovedoubleitems = true\ndbcntmultiplier = 1", "t",
         "1 4 8|2 4 9|1 4 8|1 5 9"},
        {"dbcntmultiplier = 3\ndbOutBinned = true", "t[multi,3][binned]",
         "1 4 8 (6)|1 5 9 (3)|2 4 9 (3)"},
        {"dbOutBinned = true\ndbOutUnbinned = true", "t[binned][unbinned]",
         "1 4 8|1 4 8|1 5 9|2 4 9"},
        {"dbouttranspose = true\ndboutremovetranslongerthan = 2", "t[transposed][maxlen2]",
         "1|3|0 2|1 3"},
        {"usealphabetsize = 10\ndbouttranspose = true\ndbOutName = wide", "wide",
         "|0 2 3|1||0 1 2|3|||0 2|1 3"},
        {"dbOutSelectColumns = 3,1", "t[SC-3,1]", "1 8|2 9|1 8|1 9"},
        {"dbouttranslatefw = true\ndbOutName = coded", "coded", "0 1 3|0 2 5|0 1 3|1 2 4"},
        {"dboutremovefrequentitems = 0.75", "t[maxfreq0.750]", "8|2 9|8|5 9"},
        {"dboutremoveitems = 1  12\ndboutremovedoubletransactions = true", "t[min112][unique]",
         "2 4 9|4 8|5 9"},
        {"dboutremoveitems = 1 2 3 4 5 8", "t[min6items]", "9|9"},
    };
    for (const auto& step : cases) {
        mBench.RunOk(kConvert + step.keys);
        // Rows that lose all their items are left out: without 1, 2, 3, 4, 5 and 8 only "9" and
        // "9" remain. In the names, removed items are run together, so 1 and 12 give min112, while
        // the list of six is given by its length, min6items.
        EXPECT_EQ(RowsOf(*Load("data/datasets/" + step.name)), step.rows) << step.keys;
    }
    // The column definition follows the order asked for, column 3 before column 1, although the
    // items within each row stay sorted.
    EXPECT_EQ(ColumnsOf(*Load("data/datasets/t[SC-3,1]")), "8 9|1 2");
}

TEST_F(DataTransformTest, TranslationKeepsTheMeaningOfTheItems) {
    const std::string translate = kConvert + "dbouttranslatefw = true\n";
    // Codes go by falling count, and here the larger item comes first among equals: 4, 1, 9, 8, 5,
    // 2 become 0 to 5. Translating the result once more must give the same bytes, or the items'
    // first numbers would be lost.
    mBench.RunOk(translate);
    const std::string once = mBench.Read("data/datasets/t.db");
    mBench.RunOk(translate + "dbinencoding = kav");
    EXPECT_EQ(mBench.Read("data/datasets/t.db"), once);

    mBench.Write("data/datasets/u.dat", "2 9\n9\n");
    // By its own counts u would put item 9 first. With the translator of t, 9 becomes 2 and 2
    // becomes 5, so the row "2 9" is written as "2 5". The count line keeps a place for each of
    // t's six items, including the four that u lacks.
    mBench.RunOk(translate + "dbname = u\nusealphabetfrom = t");
    EXPECT_THAT(mBench.Read("data/datasets/u.db"),
                AllOf(HasSubstr("ac: 0 0 2 0 0 1\n"), EndsWith("it: 4 1 9 8 5 2\n2: 2 5\n1: 2\n")));

    mBench.Write("data/datasets/v.dat", "2 3\n");
    // Item 3 does not occur in t and so has no code there. The run must fail rather than drop the
    // item or invent a number for it.
    const Outcome outcome = mBench.Run(translate + "dbname = v\nusealphabetfrom = t");
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_THAT(outcome.err, HasSubstr("kavorvex: usealphabetfrom = t; its item translator and "
                                       "alphabet must hold every item of the database\n"));
}

TEST_F(DataTransformTest, ClassItemsBecomeLabels) {
    const std::string classed = kConvert + "dbinencoding = kav\ndboutclassed = true\n";
    // Column 10 of the example holds the class items 27 and 28, so this selection leaves one
    // ordinary item and one class item in each row.
    mBench.RunOk(classed + "dbname = tictactoe\ndbOutSelectColumns = 5,10\ndbOutName = c\n");
    // The header's figures are those of the rows without their class items.
    const std::string file = mBench.Read("data/datasets/c.db");
    // With the class item moved out, each of the 958 rows has one item left, hence nI=958 and
    // mL=1; counting the labels too would give 1916 and 2. The alphabet of 29 stays whole.
    EXPECT_EQ(file.substr(0, file.find("\nab:")),
              Format("kav-1.6\nmi: nR=958 nT=958 nI=958 aS=29 sS=%.5f mL=1 b?=0 c?=1 tid?=0",
                     Load("data/datasets/c")->GetStdDbSize()));
    const Outcome again = mBench.RunOk(classed + "dbname = c\ndbOutBinned = true\n");
    EXPECT_FALSE(again.Printed("WARNING")) << again;
    // Rows fall together only if their labels agree as well. The counts for [27] add up to 48 +
    // 192 + 92 = 332 and those for [28] to 112 + 148 + 366 = 626, together the 958 rows.
    EXPECT_EQ(RowsOf(*Load("data/datasets/c[binned][classed]")),
              "12 (48) [27]|12 (112) [28]|13 (192) [27]|13 (148) [28]|14 (92) [27]|14 (366) [28]");
}

// Taking items out shortens rows, and the header is to state the rows that the file holds.
TEST_F(DataTransformTest, TheHeaderStatesTheRowsThatTheFileHolds) {
    const std::string steps[] = {
        "dbOutSelectColumns = 4,5",
        "dboutremoveitems = 27 28",
        "dbOutSelectColumns = 2,1\ndbouttranslatefw = true\ndbOutBinned = true",
        "dbcntmultiplier = 2\ndboutremovefrequentitems = 0.3\ndboutremovedoubletransactions = 1",
    };
    for (const std::string& keys : steps) {
        mBench.RunOk(kConvert + "dbname = tictactoe\ndbinencoding = kav\ndbOutName = out\n" + keys);
        // Read back, the figures are those of the rows.
        const auto db = Load("data/datasets/out");
        // The longest row is measured on the rows themselves, so the header's mL is checked
        // against the data and not against another stored figure.
        uint32_t longest = 0;
        for (const ItemSetPtr& row : db->GetRows()) longest = std::max(longest, row->GetLength());
        const std::string file = mBench.Read("data/datasets/out.db");
        EXPECT_EQ(file.substr(0, file.find(" b?=")),
                  Format("kav-1.6\nmi: nR=%d nT=%d nI=%lu aS=%d sS=%.5f mL=%d", db->GetNumRows(),
                         db->GetNumTransactions(), db->GetNumItems(), db->GetAlphabetSize(),
                         db->GetStdDbSize(), longest))
            << keys;
    }
}

TEST_F(DataTransformTest, ConversionMendsAWrongHeaderInPlace) {
    // The header claims 7 transactions, 9 items and a longest row of 1, while the one row holds
    // two items. Input and output are the same file, so the conversion must warn and then write
    // the true figures: nT=1, nI=2, mL=2 and a count of 1 for either item.
    mBench.Write("data/datasets/t.db",
                 "kav-1.6\nmi: nR=1 nT=7 nI=9 aS=2 sS=0 mL=1 b?=0 c?=0 tid?=0\n"
                 "ab: 0 1\nac: 5 0\n2: 0 1\n");
    EXPECT_TRUE(mBench.RunOk(kConvert + "dbinencoding = kav").Printed("WARNING"));
    EXPECT_EQ(mBench.Read("data/datasets/t.db"),
              "kav-1.6\nmi: nR=1 nT=1 nI=2 aS=2 sS=2.00000 mL=2 b?=0 c?=0 tid?=0\n"
              "ab: 0 1\nac: 1 1\nar: 1 1\n2: 0 1\n");
}

TEST_F(DataTransformTest, SwappedCopiesKeepTheMarginsAndDiffer) {
    const std::string swap = kTask + "command = swaprnd\ndbname = tictactoe\n";
    const auto original = Load("data/datasets/tictactoe");
    // insert(...).second is false for rows seen before. Each copy must therefore differ from the
    // database, from its sibling and from the copies of the other run, which writes to the same
    // two names.
    std::set<std::string> seen = {RowsOf(*original)};
    for (int run = 0; run < 2; ++run) {
        mBench.RunOk(swap + "numdbs = 2");
        for (const char* name : {"tictactoe_n1.0_s1", "tictactoe_n1.0_s2"}) {
            const auto copy = Load("xps/swprnd/" + std::string(name));
            EXPECT_TRUE(seen.insert(RowsOf(*copy)).second);
            // A swap exchanges items between rows, so the alphabet and the length of 10 for each
            // row must come through unchanged.
            EXPECT_EQ(copy->GetAlphabet(), original->GetAlphabet());
            for (const ItemSetPtr& row : copy->GetRows()) ASSERT_EQ(row->GetLength(), 10);
        }
    }

    // One swap changes two rows; zero, also written "-0", none.
    const struct {
        // Written without a point, the value is a number of swaps and not the multiple that "1.0"
        // stands for. One swap alters exactly the two rows between which it exchanges items. The
        // spellings "1e0" and "+1" must behave as "1" and give the same file name.
        std::string swaps, name;
        int rows;
    } cases[] = {{"1", "1", 2}, {"1e0", "1", 2}, {"+1", "1", 2}, {"-0", "0", 0}};
    for (const auto& [swaps, name, rows] : cases) {
        mBench.RunOk(swap + "numswaps = " + swaps);
        const auto copy = Load("xps/swprnd/tictactoe_n" + name + "_s1");
        int changed = 0;
        for (uint32_t row = 0; row < copy->GetNumRows(); ++row) {
            // Rows can be compared by position because a swap changes what they hold but not where
            // they stand.
            changed += copy->GetRow(row).Equals(original->GetRow(row)) ? 0 : 1;
        }
        EXPECT_EQ(changed, rows) << swaps;
    }
}

// A name is made from the number that a setting holds, so that the text after it ("1 sets", or a
// path) has no part in it, and two spellings of one number give one name. A plain number keeps
// the name that it has always given, and a multiple of swaps keeps its ".".
TEST_F(DataTransformTest, FilesAreNamedByTheNumbersAsRead) {
    const std::string swap = kTask + "command = swaprnd\ndbname = tictactoe\nnumswaps = ";
    const std::string swprnd =
        "taskclass = main\ncommand = swprnd\ndbname = t.dat\niscname = t-all-1d\n"
        "algo = coverpartial\nnumexps = ";
    // The brackets are escaped because the pattern would otherwise read them as a class of
    // characters. All cases share one bench, and the numexps values differ so that each swprnd
    // pattern matches the file of its own run only. "1" and "1.0" keep separate names, one being a
    // count and the other a multiple.
    const std::pair<std::string, std::string> cases[] = {
        {kConvert + "dbOutSelectColumns = 3, 1 /../../x", "data/datasets/t\\[SC-3,1\\].db"},
        {swap + "1", "xps/swprnd/tictactoe_n1_s1.db"},
        {swap + "1.0", "xps/swprnd/tictactoe_n1.0_s1.db"},
        {swap + "0.25", "xps/swprnd/tictactoe_n0.25_s1.db"},
        {swap + "1.50", "xps/swprnd/tictactoe_n1.5_s1.db"},
        {swap + "2.0e0", "xps/swprnd/tictactoe_n2.0_s1.db"},
        {swap + "1e3", "xps/swprnd/tictactoe_n1000_s1.db"},
        {swprnd + "2\nprcSwaps = 12.5", "xps/swprnd/swprnd-2x-12.5s-t-all-1d-*.csv"},
        {swprnd + "1 run\nprcSwaps = 1 sets", "xps/swprnd/swprnd-1x-1s-t-all-1d-*.csv"},
        {swprnd + "3\nprcSwaps = 5e1", "xps/swprnd/swprnd-3x-50s-t-all-1d-*.csv"},
        {swprnd + "4\nprcSwaps = -0", "xps/swprnd/swprnd-4x-0s-t-all-1d-*.csv"},
        {swprnd + "5\nprcSwaps = 7 /../../x", "xps/swprnd/swprnd-5x-7s-t-all-1d-*.csv"},
    };
    for (const auto& [settings, pattern] : cases) {
        mBench.RunOk(settings);
        EXPECT_THAT(mBench.Find(pattern), testing::SizeIs(1)) << settings;
    }
}

TEST_F(DataTransformTest, SplitsAndSamples) {
    mBench.RunOk(kTask + "command = split\ndbname = t.dat\nnumParts = 2");
    // Chance decides which row goes to which half, so the halves are merged and binned before the
    // comparison. The counts then show that no row was lost or written twice.
    const auto whole = Database::Merge(*Load("xps/split/t.dat_0"), *Load("xps/split/t.dat_1"));
    whole->Bin();
    EXPECT_EQ(RowsOf(*whole), "1 4 8 (2)|1 5 9 (1)|2 4 9 (1)");

    for (const char* rate : {"0", "0.5", "1"}) {
        mBench.RunOk(kTask + "command = sample\ndbname = t.dat\nsampleRate = " + rate);
    }
    // The number in the name is one more than the rate times the rows, held to the 4 rows there
    // are: rate 0 gives 1, rate 0.5 gives 2 + 1 = 3, and rate 1 gives 4.
    EXPECT_THAT(mBench.Find("xps/sample/*"),
                ElementsAre(EndsWith("t.dat_sample_1.db"), EndsWith("t.dat_sample_3.db"),
                            EndsWith("t.dat_sample_4.db")));
}

// More parts than rows would be empty ones, and four thousand million of them would fill the
// memory before the first is written.
TEST_F(DataTransformTest, SplitsIntoAtMostOnePartARow) {
    const std::string split = kTask + "command = split\ndbname = t.dat\nnumParts = ";
    mBench.RunOk(split + "4");
    std::vector<std::string> rows;
    for (const std::string& part : mBench.Find("xps/split/*")) {
        const auto db = Load(part);
        EXPECT_EQ(db->GetNumRows(), 1u) << part;
        rows.push_back(RowsOf(*db));
    }
    // The rows are dealt out in random order, so they are sorted before they are compared with the
    // fixed list.
    std::ranges::sort(rows);
    EXPECT_THAT(rows, ElementsAre("1 4 8", "1 4 8", "1 5 9", "2 4 9"));

    // The cases lie on both sides of the allowed range, 1 to 4: zero, one more than the rows, and
    // the largest unsigned 32-bit number.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "SplitDB - numParts must be at least 1."},
        {"5", "SplitDB - numParts is 5, more than the 4 rows of t.dat."},
        {"4294967295", "SplitDB - numParts is 4294967295, more than the 4 rows of t.dat."},
    };
    for (const auto& [count, message] : cases) {
        // The split into four has left files behind. Clearing them first lets the last check in
        // the loop show that the refused run wrote nothing.
        std::filesystem::remove_all(mBench.Path("xps/split"));
        const Outcome outcome = mBench.Run(split + count);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_TRUE(outcome.Printed(message)) << outcome;
        EXPECT_EQ(outcome.err, "kavorvex: numParts = " + count + "\n");
        EXPECT_THAT(mBench.Find("xps/split*"), testing::IsEmpty()) << count;
    }
}

/// The seed that a run printed for its shuffle.
std::string SeedOf(const Outcome& outcome) {
    constexpr std::string_view kMarker = " * Rows shuffled:\tseed ";
    const size_t at = outcome.out.find(kMarker);
    if (at == std::string::npos) return "none";
    const size_t start = at + kMarker.size();
    // Should the digits run to the end of the text, find_first_not_of returns npos. The difference
    // is then still a very large length, which substr cuts down to what is there.
    return outcome.out.substr(start, outcome.out.find_first_not_of("0123456789", start) - start);
}

TEST_F(DataTransformTest, SuccessiveSplitsAndSamplesDrawOtherRowsUnlessTheSeedIsGiven) {
    const std::pair<std::string, std::string> cases[] = {
        {"command = split\nnumParts = 2", "xps/split/tictactoe_0.db"},
        {"command = sample\nsampleRate = 0.5", "xps/sample/tictactoe_sample_480.db"},
    };
    for (const auto& [keys, file] : cases) {
        const std::string run = kTask + "dbname = tictactoe\n" + keys;
        const std::string seed = SeedOf(mBench.RunOk(run));
        const std::string first = mBench.Read(file);
        // A value of 0 counts as no seed, so other rows are drawn. This run also overwrites the
        // file, so the equality checked further down can only come from drawing the first rows
        // again with the printed seed.
        mBench.RunOk(run + "\nchaos = 0");
        // Comparing inside EXPECT_TRUE keeps the contents of both files out of a failure message,
        // which EXPECT_NE would print.
        EXPECT_TRUE(mBench.Read(file) != first) << keys;

        EXPECT_EQ(SeedOf(mBench.RunOk(run + "\nchaos = " + seed)), seed) << keys;
        EXPECT_TRUE(mBench.Read(file) == first) << keys;
        mBench.RunOk(run + "\nchaos = 7");
        const std::string seven = mBench.Read(file);
        EXPECT_TRUE(seven != first) << keys;
        EXPECT_EQ(SeedOf(mBench.RunOk(run + "\nchaos = 7")), "7") << keys;
        EXPECT_TRUE(mBench.Read(file) == seven) << keys;
    }
}

/// A text collection for the database "t".
std::string Collection(const std::string& order, const std::string& records) {
    // The number of sets is the number of newlines, so each record must end in one. minSup=1 and
    // maxLen=2 are fixed, and the records passed in have to suit them.
    return Format(
        "kavfis-1.3\nmi: numSets=%d minSup=1 maxLen=2 sepRows=0 iscOrder=%s patType=all "
        "dbName=t\n%s",
        std::ranges::count(records, '\n'), order, records);
}

// No output path is given here, so results go to xps/. With zaporiginal = true the run removes its
// input afterwards, so a test that needs the input again has to write it anew or append another
// value.
const std::string kConvertIsc =
    kTask +
    "command = convertisc\ndbname = t.dat\ninIscName = t-all-1d\ninIscType = isc\n"
    "outIscName = t-all-1d\noutIscType = isc\noutiscorder = d\ntranslate = false\n"
    "zaporiginal = true\n";

TEST_F(DataTransformTest, ConvertsACollectionOntoItselfAndThroughBinary) {
    const std::string sorted = Collection("d", "1: 4 (3)\n2: 1 8 (2)\n");
    const std::string name = "data/candidates/t-all-1d.isc";
    mBench.Write(name, Collection("u", "2: 8 1 (2)\n1: 4 (3)\n"));
    // Input and output are one file here, and zaporiginal is on. The run must not remove its fresh
    // result as if that were the old input.
    mBench.RunOk(kConvertIsc + "outIscPath = " + mBench.Path("data/candidates/"));
    EXPECT_EQ(mBench.Read(name), sorted);

    for (const std::string type : {"uint16", "bai32", "bm128"}) {
        const std::string datatype = "datatype = " + type + "\n";
        // Each round goes from text to binary and back under another name. Since the conversion
        // back removes the .bisc, only the text file is left in the directory, and the next data
        // type starts from the same state.
        mBench.RunOk(kTask + datatype +
                     "command = isc2bisc\niscname = t-all-1d\ndbinencoding = fimi");
        mBench.RunOk(kConvertIsc + datatype + "inIscType = bisc\noutIscName = back");
        EXPECT_EQ(mBench.Read("xps/back.isc"), sorted);
        EXPECT_THAT(mBench.Find("data/candidates/*"), ElementsAre(name));
    }

    // After this t.db holds a translator, by which the next conversion renames the items of the
    // collection: 4 becomes 0, and the pair 1 8 becomes 1 3.
    mBench.RunOk(kConvert + "dbouttranslatefw = true");
    mBench.RunOk(kConvertIsc + "dbname = t\ntranslate = true");
    EXPECT_EQ(mBench.Read("xps/t-all-1d.isc"), Collection("d", "1: 0 (3)\n2: 1 3 (2)\n"));
    // The conversion just before removed its input, so the plain request now has no collection to
    // read and must fail with this message.
    EXPECT_TRUE(mBench.Run(kConvertIsc).Printed("ConvertISC - Ey, whut?"));
}

// An input that is to be removed once the result is whole, and cannot be, fails the run, which goes
// on to its end, as it does past a result that cannot be written.
TEST_F(DataTransformTest, AnInputThatCannotBeRemovedFailsTheRunAndKeepsTheResult) {
    namespace fs = std::filesystem;
    // Root removes a file whatever the mode of its directory, unless it gives up that power.
    const std::string asUser =
        geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-fowner " : "";
    // The prefix is tried on a command that does nothing. Where setpriv is absent or cannot drop
    // these powers, root would remove the files in spite of the mode, and the test could show
    // nothing.
    if (!asUser.empty() && mBench.RunShell(asUser + "true").status != 0) {
        GTEST_SKIP() << "root cannot give up passing over the modes of files here";
    }
    const std::string merge =
        kTask +
        "command = mergechunks\niscname = t-all-1d\niscOutExt = isc\n"
        "numchunks = 2\ndbinencoding = fimi\ninpath = kept/\noutpath = xps/\n";
    const std::string result = Collection("d", "1: 4 (3)\n2: 1 8 (2)\n");
    const struct {
        std::string settings;
        std::vector<std::pair<std::string, std::string>> inputs;
    } cases[] = {
        {kConvertIsc + "inIscPath = kept/",
         {{"kept/t-all-1d.isc", Collection("u", "2: 8 1 (2)\n1: 4 (3)\n")}}},
        {merge,
         {{"kept/t-all-1d.isc-c0.isc-tmp", Collection("d", "1: 4 (3)\n")},
          {"kept/t-all-1d.isc-c1.isc-tmp", Collection("d", "2: 1 8 (2)\n")}}},
    };
    for (const auto& [settings, inputs] : cases) {
        SCOPED_TRACE(settings);
        std::string refusals;
        // The merge has two inputs and so expects two refusals, in the order of the chunks:
        // failing to remove the first must not keep the run from trying the second.
        for (const auto& [path, content] : inputs) {
            mBench.Write(path, content);
            refusals += "kavorvex: could not remove " + path + ": Permission denied\n";
        }
        mBench.Write("run.conf", settings);
        // Removing a file takes write permission on its directory, not on the file itself. The
        // inputs must be written before this, and the permission is given back right after the
        // run, since the clean-up at the end of the loop needs it.
        fs::permissions(mBench.Path("kept"), fs::perms::owner_write, fs::perm_options::remove);
        const Outcome outcome = mBench.RunShell(asUser + "bin/kavorvex run.conf");
        fs::permissions(mBench.Path("kept"), fs::perms::owner_write, fs::perm_options::add);

        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_EQ(outcome.err, refusals);
        EXPECT_TRUE(outcome.Printed("\n * Check results in:\txps/\n\nTask `datatrans`, command"))
            << outcome;
        EXPECT_EQ(mBench.Read("xps/t-all-1d.isc"), result);
        for (const auto& [path, content] : inputs) EXPECT_EQ(mBench.Read(path), content);
        // Both cases write a result of the same name and content. Left in place, the first one's
        // file could make the second case pass without having written anything.
        fs::remove_all(mBench.Path("kept"));
        fs::remove(mBench.Path("xps/t-all-1d.isc"));
    }
}

TEST_F(DataTransformTest, RefusesAnOrderCodeThatNamesNoOrderBeforeItReadsTheDatabase) {
    mBench.Write("data/candidates/t-all-1d.isc", Collection("u", "2: 8 1 (2)\n1: 4 (3)\n"));
    for (const std::string code : {"D", "dd", "w"}) {
        const Outcome outcome = mBench.ExpectRefusedBeforeReading(
            kConvertIsc + "outiscorder = " + code, " ! Unknown order: " + code + "\n");
        EXPECT_THAT(outcome.err, HasSubstr("outiscorder = " + code + "; allowed: u, d, a, al,"));
    }
    // The settings carry zaporiginal = true, yet a refused run must leave the collection where it
    // was.
    EXPECT_THAT(mBench.Find("data/candidates/*"), ElementsAre("data/candidates/t-all-1d.isc"));
}

// Read as no sets, or without the fields after one that is not known, a collection would be
// converted wrong; it is refused instead, and nothing is written.
TEST_F(DataTransformTest, RefusesACollectionWhoseHeaderIsDamaged) {
    const struct {
        std::string type, text, failure, place;
    } cases[] = {
        {"fi",
         "kavfi-1.1\ndbFilename: t\npatternType: all\nnumFound: abc\nmaxSetLength: 2\n"
         "minSupport: 1\nhasSepNumRows: 0\n2: 1 8 (2)\n1: 4 (3)\n",
         "Damaged header: the field numFound is 'abc', but it takes a count.\n", "line 4\n"},
        {"isc",
         "kavfis-1.3\nmi: numSets=2 minSup=1 maxLen=2 sepRows=0 foo=1 iscOrder=d patType=all "
         "dbName=t\n2: 1 8 (2)\n1: 4 (3)\n",
         "Damaged header: the field foo comes where the field iscOrder or the end of the line "
         "belongs.\n",
         "line 2\n"},
    };
    for (const auto& [type, text, failure, place] : cases) {
        const std::string name = "data/candidates/t-all-1d." + type;
        mBench.Write(name, text);
        // The damaged input must survive whether or not its removal was asked for, since no whole
        // result has taken its place.
        for (const std::string zap : {"true", "false"}) {
            const Outcome outcome = mBench.Run(kConvertIsc + "inIscType = " + type +
                                               "\noutIscName = out\nzaporiginal = " + zap);
            EXPECT_EQ(outcome.status, 1) << outcome;
            EXPECT_TRUE(outcome.Printed(failure)) << outcome;
            EXPECT_EQ(outcome.err, "kavorvex: " + name + ", " + place) << outcome;
            EXPECT_THAT(mBench.Find("data/candidates/*"), ElementsAre(name));
            EXPECT_THAT(mBench.Find("xps/*"), testing::IsEmpty());
        }
        std::filesystem::remove(mBench.Path(name));
    }
}

TEST_F(DataTransformTest, MergesChunks) {
    // Each chunk is sorted by falling support, and so must the merged file be. The supports 3 and
    // 1 of the first chunk therefore take the 2 of the second between them; putting the chunks end
    // to end would give 3, 1, 2.
    mBench.Write("bin/t-all-1d.isc-c0.isc-tmp", Collection("d", "1: 4 (3)\n1: 5 (1)\n"));
    mBench.Write("bin/t-all-1d.isc-c1.isc-tmp", Collection("d", "2: 1 8 (2)\n"));
    const Outcome outcome = mBench.RunOk(kTask +
                                         "command = mergechunks\niscname = t-all-1d\n"
                                         "iscOutExt = isc\nnumchunks = 2\ndbinencoding = fimi");
    EXPECT_TRUE(outcome.Printed("victory!\n"));
    // The pattern matches the chunks as well as the result, so reading a single file through it
    // requires that the merge has removed its chunks.
    EXPECT_EQ(mBench.ReadOne("bin/t-*"), Collection("d", "1: 4 (3)\n2: 1 8 (2)\n1: 5 (1)\n"));
}

/// The header fields of a chunk that a merge looks at.
struct ChunkFields {
    // The defaults describe chunks that fit together, so a test names only the field in which its
    // chunk differs.
    std::string minSup = "1", sepRows = "0", order = "d", dbName = "t";
};

/// A chunk of the collection t-all-1d of the database t, in the program's directory.
void WriteChunk(const Workbench& bench, int number, const ChunkFields& fields,
                const std::string& records) {
    bench.Write(
        Format("bin/t-all-1d.isc-c%d.isc-tmp", number),
        Format("kavfis-1.3\nmi: numSets=%d minSup=%s maxLen=2 sepRows=%s iscOrder=%s patType=all "
               "dbName=%s\n%s",
               std::ranges::count(records, '\n'), fields.minSup, fields.sepRows, fields.order,
               fields.dbName, records));
}

// Unlike kConvertIsc this text ends without a newline, so a setting appended to it has to begin
// with one.
const std::string kMergeChunks = kTask +
                                 "command = mergechunks\niscname = t-all-1d\niscOutExt = isc\n"
                                 "numchunks = 2\ndbinencoding = fimi";

// Every set of a chunk has at least the chunk's support, so the merged sets have the smallest.
TEST_F(DataTransformTest, MergedChunksHaveTheSmallestSupport) {
    WriteChunk(mBench, 0, {.minSup = "3"}, "1: 4 (3)\n");
    WriteChunk(mBench, 1, {.minSup = "1"}, "1: 5 (1)\n");
    mBench.RunOk(kMergeChunks);
    // Collection writes minSup=1. Keeping the 3 of the first chunk would give a header that
    // contradicts the set of support 1 below it.
    EXPECT_EQ(mBench.Read("bin/t-all-1d.isc"), Collection("d", "1: 4 (3)\n1: 5 (1)\n"));
}

// A merged file reads its sets by one rule, in one order, for one database: chunks that differ in
// any of them are refused before anything is written or removed, naming both and the field.
TEST_F(DataTransformTest, ChunksThatDisagreeOnHowTheirSetsAreReadAreNotMerged) {
    // The record for sepRows=1 has two counts, "(1,1)", as that setting calls for. Each chunk is
    // thus sound by itself, and the disagreement is all there is to refuse.
    const struct {
        std::string field;
        ChunkFields second;
        std::string records, first, other;
    } cases[] = {
        {"sepRows", {.sepRows = "1"}, "1: 5 (1,1)\n", "0", "1"},
        {"iscOrder", {.order = "a"}, "1: 5 (1)\n", "d", "a"},
        {"dbName", {.dbName = "u"}, "1: 5 (1)\n", "t", "u"},
    };
    for (const auto& [field, second, records, first, other] : cases) {
        SCOPED_TRACE(field);
        WriteChunk(mBench, 0, {}, "1: 4 (3)\n");
        WriteChunk(mBench, 1, second, records);
        // The contents are noted before the run because a merge that succeeds removes its chunks.
        // A refused one has to leave them byte for byte.
        const std::string chunks[] = {mBench.Read("bin/t-all-1d.isc-c0.isc-tmp"),
                                      mBench.Read("bin/t-all-1d.isc-c1.isc-tmp")};
        const Outcome outcome = mBench.Run(kMergeChunks);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_TRUE(outcome.Printed(" ! MergeChunks - Chunks that disagree on " + field +
                                    " cannot be merged.\n"))
            << outcome;
        EXPECT_THAT(outcome.err,
                    AllOf(HasSubstr(Format("t-all-1d.isc-c0.isc-tmp has %s=%s, ", field, first)),
                          EndsWith(Format("t-all-1d.isc-c1.isc-tmp has %s=%s\n", field, other))));
        EXPECT_EQ(mBench.Read("bin/t-all-1d.isc-c0.isc-tmp"), chunks[0]);
        EXPECT_EQ(mBench.Read("bin/t-all-1d.isc-c1.isc-tmp"), chunks[1]);
        EXPECT_THAT(mBench.Find("bin/t-all-1d.isc"), testing::IsEmpty());
    }
}

// Every missing level of an output directory is made, as "mkdir -p" makes it; one that cannot be
// made fails the run, naming it and the reason.
TEST_F(DataTransformTest, CreatesEveryMissingLevelOfAnOutputDirectory) {
    const std::string collection = Collection("d", "1: 4 (3)\n");
    const std::string merge = kTask +
                              "command = mergechunks\niscname = t-all-1d\niscOutExt = isc\n"
                              "numchunks = 1\ndbinencoding = fimi\n";
    // The first case has to make two levels, new/ and new/er/. The later ones find new/ in place
    // and add a level below it, so a directory that exists already must not count as a failure.
    const std::pair<std::string, std::string> cases[] = {
        {kConvertIsc + "outIscPath = new/er/", "new/er/t-all-1d.isc"},
        {merge + "outpath = new/est/", "new/est/t-all-1d.isc"},
        {kConvertIsc + "expdir = new/xps/", "new/xps/t-all-1d.isc"},
    };
    for (const auto& [settings, result] : cases) {
        // Both inputs are written anew in each round, since a conversion takes its collection away
        // through zaporiginal and a merge removes its chunks.
        mBench.Write("data/candidates/t-all-1d.isc", collection);
        mBench.Write("bin/t-all-1d.isc-c0.isc-tmp", collection);
        mBench.RunOk(settings);
        EXPECT_EQ(mBench.Read(result), collection) << settings;
    }
    mBench.Write("data/candidates/t-all-1d.isc", collection);
    // A plain file stands where a directory is needed, so nothing can be made below it. The
    // system's own reason has to reach standard error along with the path.
    mBench.Write("file", "");
    const Outcome outcome = mBench.Run(kConvertIsc + "outIscPath = file/new/");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.Printed(" ! Could not create a directory for the collection.\n"))
        << outcome;
    EXPECT_EQ(outcome.err, "kavorvex: file/new/: Not a directory\n");
}

TEST_F(DataTransformTest, RowsBeyondTheHeadersCountAreNeverOverwritten) {
    const std::string text = "kav-1.2\n1 1 2 0 1 1\n1 0\n5 6\n0\n1\n";
    const std::string convert = kConvert + "dbinencoding = kav\n";
    // The file holds more rows than its header counts. Written back over the input, the result
    // would drop the rest, so that is refused. Under another name the input survives, and a
    // warning is enough.
    mBench.Write("data/datasets/t.db", text);
    EXPECT_TRUE(mBench.Run(convert).Printed("would be lost"));
    EXPECT_TRUE(mBench.RunOk(convert + "dbOutName = other").Printed("WARNING"));
    EXPECT_EQ(mBench.Read("data/datasets/t.db"), text);
}

TEST_F(DataTransformTest, ALabelledDatabaseThatLosesAllRowsStillReadsBack) {
    // A maximum length of 0 removes each row, since each has items left besides its label. The
    // file then has labels defined but no rows, and must still load.
    mBench.RunOk(kConvert +
                 "dbname = tictactoe\ndbinencoding = kav\ndbOutName = none\n"
                 "dboutclassed = true\ndboutremovetranslongerthan = 0");
    EXPECT_EQ(Load("data/datasets/none")->GetNumRows(), 0);
}

TEST_F(DataTransformTest, BinsAndUnbinsAFileByItsPath) {
    Config config;
    // The handler is built before there are any settings and sees later changes to config, so each
    // dbname must be set before the call that is to use it.
    DataTransformTH handler(config);
    config.Set("dbname", mBench.Write("ids.dat", "[1] 5\n[2] 4\n[3] 5\n"));
    handler.BinDB();
    // Rows 1 and 3 hold the same item and become one row with count 2 under the later number, 3.
    // Unbinning below can only repeat that number, so "[3] 5" appears twice and number 1 does not
    // return.
    EXPECT_EQ(RowsOf(*Load("ids.dat[binned]")), "[2] 4 (1)|[3] 5 (2)");
    config.Set("dbname", mBench.Path("ids.dat[binned]"));
    handler.UnBinDB();
    EXPECT_EQ(RowsOf(*Load("ids.dat[binned]-unbinned")), "[2] 4|[3] 5|[3] 5");
}

TEST_F(DataTransformTest, BadSettingsFailAndWriteNothing) {
    // These lines follow kConvert and override its keys, the command included. Columns count from
    // 1 and t.dat has three, so 0 and 4 are both refused. Its largest item is 9, which needs an
    // alphabet of at least 10.
    const std::pair<std::string, std::string> cases[] = {
        {"command = shred", "DataTransformTH :: Unable to handle task `shred`"},
        {"dbOutSelectColumns = 0", "Cannot select column 0"},
        {"dbOutSelectColumns = 4", "Cannot select column 4"},
        {"dbOutSelectColumns = 1,,2", "not a number"},
        {"dbOutSelectColumns = 2,2", "Cannot select column 2"},
        {"dbouttranspose = true\ndbOutSelectColumns = 1", "that has a column definition!"},
        {"dboutremoveitems = 1,2", "not a number"},
        {"usealphabetsize = 9",
         "Setting 'usealphabetsize' is 9, but the database's items need an alphabet of at least "
         "10."},
        {"usealphabetsize = 65537", "(0 to 65536), but is '65537'"},
        {"dbouttranslatefw = true\nusealphabetfrom = t.dat", "Item translator required"},
        {"dboutclassed = true", "No class definition in DB!"},
        {"command = split\nnumParts = 0", "at least 1"},
        {"command = sample\nsampleRate = 1.5", "(0 to 1), but is '1.5'"},
        {"command = sample\nsampleRate = -0.5", "(0 to 1), but is '-0.5'"},
        {"command = sample\nsampleRate = 0,5",
         "'sampleRate' needs a number within its range (0 to 1)"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = -1.0", "out of range"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = 2e-1", "not a whole number"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = -1", "below the range"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = 2.5x", "not a number"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = 1_0", "not a number"},
        {"command = swaprnd\ndbname = t.dat\nnumswaps = 10 swaps", "must be written alone"},
    };
    for (const auto& [keys, failure] : cases) {
        const Outcome outcome = mBench.Run(kConvert + keys);
        EXPECT_TRUE(outcome.status == 1 && outcome.Printed(failure)) << keys << "\n" << outcome;
    }
    // All cases ran in this one bench, so a single look shows that none of them wrote a database,
    // not even the t.db that a plain conversion would make.
    EXPECT_THAT(mBench.Find("*.db"), ElementsAre("data/datasets/tictactoe.db"));
    // 1e30 is a well-formed whole number, but it lies beyond 2^64 - 1 = 18446744073709551615 and
    // must be refused, not cut down to fit.
    mBench.ExpectRefusedBeforeReading(
        kTask + "command = swaprnd\ndbname = t.dat\nnumswaps = 1e30",
        "The number of swaps is too large; the largest allowed is 18446744073709551615.");
}

// A word that named no encoding would leave the choice to the extension, and a native input
// would be rewritten in place.
TEST_F(DataTransformTest, AnEncodingIsOneOfTheWordsOrNone) {
    const std::string example = "data/datasets/tictactoe.db";
    const std::string original = mBench.Read(example);
    // Name and encoding are the same on both sides, so a run that was let through would rewrite
    // the example itself. That is why its bytes are compared after each refusal.
    const std::string native = kConvert + "dbname = tictactoe\ndbinencoding = kav\n";
    const std::pair<std::string, std::string> cases[] = {
        {native + "dbinencoding = csv", "Unknown database encoding: csv"},
        {native + "dbinencoding = KAV", "Unknown database encoding: KAV"},
        {native + "dboutencoding = csv", "Unknown database encoding: csv"},
        {native + "dboutencoding = fimi", "FIMI files are read, but not written."},
        {"taskclass = main\ncommand = compress\niscname = tictactoe-all-100d\nalgo = coverpartial\n"
         "prunestrategy = pop\ndbinencoding = csv",
         "Unknown database encoding: csv"},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(settings);
        mBench.ExpectRefusedBeforeReading(settings, message);
        EXPECT_EQ(mBench.Read(example), original);
    }
    EXPECT_THAT(mBench.Run(native + "dbinencoding = csv").err,
                HasSubstr("dbinencoding = csv; allowed: kav, fimi"));
    // Without a word the extension decides, as it always did.
    mBench.RunOk(kConvert + "dbname = t.dat\ndbinencoding =\ndboutencoding =\ndbOutName = u");
    EXPECT_THAT(mBench.Find("*.db"),
                ElementsAre("data/datasets/tictactoe.db", "data/datasets/u.db"));
}

TEST_F(DataTransformTest, ADatabaseThatCannotBeWrittenLeavesItsInputAndNoPartOfItself) {
    const std::string example = "data/datasets/tictactoe.db";
    const std::string original = mBench.Read(example);
    const std::string commands[] = {
        "command = convertdb\ndbinencoding = kav\ndboutencoding = kav",
        "command = split\nnumParts = 2",
        "command = sample\nsampleRate = 0.9",
        "command = swaprnd\nnumdbs = 1\nnumswaps = 1.0",
    };
    for (const std::string& command : commands) {
        mBench.Write("run.conf", kTask + "dbname = tictactoe\n" + command);
        // The limit is set after run.conf has been written and ends with each round of the loop,
        // so the next configuration can be written in full. The databases these commands produce
        // are larger than 2000, so writing them has to fail.
        const FileSizeLimit limit(2000);
        const Outcome outcome = mBench.RunProgram({"run.conf"});
        EXPECT_EQ(outcome.status, 1) << command << "\n" << outcome;
        EXPECT_THAT(outcome.err, HasSubstr(".db: File too large")) << command;
        EXPECT_EQ(mBench.Read(example), original) << command;
        EXPECT_THAT(mBench.Find("*.db"), ElementsAre(example)) << command;
        // Unfinished output goes by names with a leading dot, so none of those may remain either.
        EXPECT_THAT(mBench.Find("*/.*"), testing::IsEmpty()) << command;
    }
}

}  // namespace
}  // namespace kav::test
