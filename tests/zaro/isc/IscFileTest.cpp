/*
 * Puts text, binary and pattern files of item-set collections through the reader and the writer
 * and compares the results with fixed expectations. The samples are strings put together from a
 * few header constants. A test writes one into the fixture's directory, opens it against a
 * database over 40 items that has the sample's item-set type, and compares the tag, the sets as
 * text, or the bytes of a written copy. Other tests cut the samples short, match broken files to
 * their error messages, and try counts, names and item numbers at their bounds.
 */
#include "SampleCollections.h"
#include "qtils/DirectoryIterator.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using IscFileTest = CollectionTest;

// The constants below are built at start-up in the order they stand in, so each has to stay above
// those that concatenate it. The trailing space matters too, because dbName is appended directly.
const std::string kFacts = "mi: numSets=2 minSup=3 maxLen=2 sepRows=1 iscOrder=d patType=all ";
const std::string kText = "kavfis-1.3\n" + kFacts + "dbName=toy\n";
// Stops in the middle of the header: users append the type name, the newline and then the raw
// records. Appending a bare newline gives the case of an empty dType.
const std::string kBinary = "binkavfis-1.2\n" + kFacts + "dbName=toy dType=";
// The tag of a file with this header begins with "toy", so the database name is the last part of
// the path without its extension, and the dot in the directory v1.0 must not end it early. The
// blanks after the numbers are part of the format under test and must not count as part of the
// value.
const std::string kPatterns =
    "kavfi-1.1\ndbFilename: /data/v1.0/toy.dat\npatternType: cls\nnumFound: 2    \n"
    "maxSetLength: 2    \nminSupport: 3    \nhasSepNumRows: 1\n";
// Support 7 and row count 5 as 32-bit numbers, lowest byte first. The s suffix is needed: without
// it the string would end at the first zero byte and hold one character.
const std::string kFirstCounts = "\7\0\0\0\5\0\0\0"s;
const std::string kSecondCounts = "\3\0\0\0\2\0\0\0"s;

// One input file and what reading it must give. The extension in name selects the reader, and type
// is the item-set type of the database, which for a binary file has to agree with the dType of the
// header.
struct Sample {
    std::string name;
    std::string content;
    // Joins the database name, the pattern type, the minimum support and the order code: toy, all,
    // 3 and d. An empty pattern type leaves two dashes in a row, as in "toy--3d".
    std::string tag = "toy-all-3d";
    ItemSetType type = ItemSetType::BM128;
};

// Every sample holds {0, 33} with support 7 and {5} with support 3.
const std::vector<Sample> kWrittenSamples = {
    {"a.isc", kText + "2: 0 33 (7,5)\n1: 5 (3,2)\n"},
    {"a.isc",
     "kavfis-1.3\nmi: numSets=2 minSup=3 maxLen=2 sepRows=1 iscOrder=d patType= dbName=toy\n"
     "2: 0 33 (7,5)\n1: 5 (3,2)\n",
     "toy--3d"},
    {"a.bisc", kBinary + "bm128\n\0\0\0\x80\0\0\0\x40"s + std::string(8, 0) + kFirstCounts +
                   "\0\0\0\4"s + std::string(12, 0) + kSecondCounts},
    {.name = "a.bisc",
     .content = kBinary + "bai32\n\1\0\0\0\2\0\0\0"s + kFirstCounts + "\x20\0\0\0\0\0\0\0"s +
                kSecondCounts,
     .type = ItemSetType::BAI32},
    {.name = "a.bisc",
     .content =
         kBinary + "uint16\n\2\0"s + kFirstCounts + "\0\0\x21\0\1\0"s + kSecondCounts + "\5\0"s,
     .type = ItemSetType::Uint16},
};

// Files that are readable but that the writer would lay out differently, so they are kept out of
// the byte-for-byte test. They have older versions, CRLF line ends, notes between records, no
// final newline, or items out of order. A repeated item counts once: "3: 33 0 33" is the set {0,
// 33}, which is why it fits a maximum length of 2.
const std::vector<Sample> kOtherSamples = {
    {"a.isc", "kavfis-1.3\r\n" + kFacts + "dbName=my toy\r\n2: 33 0 (7,5)\r\n note\r\n1: 5 (3,2)",
     "my toy-all-3d"},
    {"a.isc",
     "kavfis-1.3\nmi: numSets=2 minSup=3 maxLen=2 sepRows=1 iscOrder= patType=all dbName=\n"
     "2: 0 33 (7,5)\n1: 5 (3,2)\n",
     "unknown-all-3u"},
    {"a.isc", "kavfis-1.2\n2 3 0 2\n2: 0 33 (7)\n(9)\n1: 5 (3)\n", "unknown-huh-3u"},
    {"a.isc", "kavfis-1.2\n2 3 1\n2: 0 33 (7,5)\n1: 5 (3,2)\n", "unknown-huh-3u"},
    {"a.fi", kPatterns + "3: 33 0 33 (7,5)\n1: 5 (3,2)\n", "toy-cls-3u", ItemSetType::Uint16},
    {"a.fi", "kavfi-1.0\n1\n2: 0 33 (7,5)\n1: 5 (3,2)\n", "unknown-huh-3u", ItemSetType::BAI32},
    {"a.fi", "(9)\n0 33 (7)\n5 (3)\n\n6 (1)\n", "unknown-huh-3u"},
    {"a.bisc",
     "binkavfis-1.1\nmi: numSets=2 minSup=3 maxLen=2 sepRows=0 iscOrder=al patType=maxlen[10]\n"
     "\3\0\7\0\0\0\x21\0\0\0\x21\0\1\0\3\0\0\0\5\0"s,
     "unknown-maxlen[10]-3al", ItemSetType::Uint16},
};

// Reading must cope with both lists, while writing is compared on the first one alone.
std::vector<Sample> AllSamples() {
    std::vector<Sample> samples = kWrittenSamples;
    samples.insert(samples.end(), kOtherSamples.begin(), kOtherSamples.end());
    return samples;
}

// Without separate row counts a file has a single count per set, and the reader uses it for both
// numbers, hence (7,7) instead of (7,5). The collection is asked, not the sample, so the answer
// follows the header that was really read.
Texts SampleSets(const ItemSetCollection& collection) {
    if (collection.HasSeparateRowCounts()) return {"0 33 (7,5)", "5 (3,2)"};
    return {"0 33 (7,7)", "5 (3,3)"};
}

TEST_F(IscFileTest, ReadsEveryFormatLoadedAndStreamed) {
    for (const Sample& sample : AllSamples()) {
        SCOPED_TRACE(sample.content);
        dir.Write(sample.name, sample.content);
        const auto db = Over(40, sample.type);
        // Both ways of reading must agree: fetching sets from the file as they are asked for, and
        // loading them all on opening.
        for (const bool loadAll : {false, true}) {
            const auto collection = Open(sample.name, *db, loadAll);
            EXPECT_EQ(collection->GetTag(), sample.tag);
            // The pattern file without a header must give 2 as well, and 3 as its minimum support
            // in the tag, although it states neither. Its sets end at the blank line, so "6 (1)"
            // changes nothing.
            EXPECT_EQ(collection->GetMaxSetLength(), 2);
            EXPECT_EQ(Drain(*collection), SampleSets(*collection));

            // Drain has used up the collection, so without this there would be no first set to
            // look at.
            collection->Rewind();
            const std::vector<double>& bits = db->GetStdLengths();
            // Each length is rounded to float before the addition. Adding the doubles and rounding
            // once can differ in the last bit, and the comparison below allows no tolerance.
            const float rounded = static_cast<float>(bits[0]) + static_cast<float>(bits[33]);
            EXPECT_EQ(collection->GetNextItemSet()->stdLength, rounded);
        }
    }
}

TEST_F(IscFileTest, WritesWhatItRead) {
    for (const Sample& sample : kWrittenSamples) {
        dir.Write(sample.name, sample.content);
        const auto db = Over(40, sample.type);
        // The format is taken from the sample's name because the target, "copy", has no extension
        // to tell it by.
        IscFile::Create(IscFile::StringToType(sample.name))
            ->WriteItemSetCollection(*Open(sample.name, *db), dir.Path("copy"));
        EXPECT_EQ(dir.Read("copy"), sample.content);
    }
}

// Every type that the program writes, in every item-set form, reads back with the header and the
// sets that were written, also where they are at their bounds; and the collections that come with
// the program are written back as they were.
TEST_F(IscFileTest, ReadsBackWhatItWrites) {
    // Values that strain the header: a name with a blank and brackets, an empty pattern type, a
    // name of 120 characters, and supports beyond the signed 32-bit range, up to 4294967294.
    const struct {
        std::string dbName, patternType;
        uint32_t minSupport;
        bool rowCounts;
        IscOrderType order;
    } headers[] = {
        {"toy", "all", 3, true, IscOrderType::SupportDescLengthDesc},
        {"my toy[binned]", "", 3000000000, false, IscOrderType::AreaDescLengthDesc},
        {std::string(120, 'x'), "maxlen[3]", 4294967294, true, IscOrderType::Unspecified},
    };
    // Folds the header fields into one string, so a single comparison covers them and a failure
    // shows them side by side.
    const auto facts = [](const ItemSetCollection& collection) {
        return Format("%s|%s|%u|%u|%d|%s", collection.GetDatabaseName(),
                      collection.GetPatternType(), collection.GetMinSupport(),
                      collection.GetMaxSetLength(), collection.HasSeparateRowCounts(),
                      ItemSetCollection::IscOrderTypeToString(collection.GetOrder()));
    };
    for (const ItemSetType type : kAllTypes) {
        const auto db = Over(40, type);
        for (const auto& header : headers) {
            for (const std::string name : {"a.isc", "a.bisc"}) {
                // Built anew in every round, since the lines below change the counts, the header
                // and the order. The support 4294967295 is the largest that 32 bits hold.
                const auto written =
                    InMemory(*db, {db->CreateItemSet(Items{0, 33}, {.support = 4294967295}),
                                   db->CreateItemSet(Items{5}, {.support = 3000000000})});
                for (const ItemSetPtr& set : written->GetLoadedItemSets()) {
                    // Without separate row counts the file can't hold a second number, and reading
                    // gives the support for both. The written sets must already look like that, or
                    // the comparison of sets would fail.
                    set->numOccs = header.rowCounts ? 5 : set->support;
                }
                written->SetDatabaseName(header.dbName);
                written->SetPatternType(header.patternType);
                written->SetMinSupport(header.minSupport);
                written->SetHasSeparateRowCounts(header.rowCounts);
                written->SortLoaded(header.order);
                IscFile::Create(IscFile::StringToType(name))
                    ->WriteItemSetCollection(*written, dir.Path(name));
                // Brings the collection back to its first set after the write, so that Drain
                // covers all of it.
                written->Rewind();
                const auto read = Open(name, *db);
                EXPECT_EQ(facts(*read), facts(*written)) << name;
                EXPECT_EQ(Drain(*read), Drain(*written)) << name;
            }
        }
    }

    const auto tictactoe = Database::ReadDatabase(SourcePath("data/datasets/tictactoe.db"));
    // The pattern matches names ending in .isc as well as .bisc.
    for (const std::string& name : ListDirectory(SourcePath("examples/collections/"), "*isc")) {
        const std::string original = ReadFile(SourcePath("examples/collections/" + name));
        dir.Write(name, original);
        IscFile::Create(IscFile::StringToType(name))
            ->WriteItemSetCollection(*Open(name, *tictactoe), dir.Path("copy"));
        EXPECT_EQ(dir.Read("copy"), original) << name;
    }
}

TEST_F(IscFileTest, AFileCutAnywhereFailsOrGivesTheFirstSets) {
    for (const Sample& sample : AllSamples()) {
        const auto db = Over(40, sample.type);
        // Runs from the empty file up to the file without its last byte, so cuts fall inside the
        // header, inside a number and between records.
        for (size_t size = 0; size < sample.content.size(); ++size) {
            dir.Write(sample.name, sample.content.substr(0, size));
            // The message is ignored because failing is a valid outcome here. The check inside
            // runs when opening succeeds.
            FailureOf([&] {
                const auto collection = Open(sample.name, *db, true);
                Texts expected = SampleSets(*collection);
                // Shrinks the expectation to the number of sets the collection reports. If a
                // pattern file without a header is cut behind its first record and opens with one
                // set, "0 33 (7,7)" alone is expected.
                expected.resize(collection->GetNumItemSets());
                EXPECT_EQ(Drain(*collection), expected) << sample.content << " cut at " << size;
            });
        }
    }
}

/// The text with its first `from` made `to`.
std::string Edited(std::string text, std::string_view from, std::string_view to) {
    // If the text to replace isn't found, find gives npos and replace throws std::out_of_range, so
    // a case that no longer fits its header constant can't pass unnoticed.
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(IscFileTest, RefusesBrokenFiles) {
    // A bm128 record starts with four 32-bit words in which the highest bit is the lowest item.
    // Fifteen zero bytes and \x80 therefore set the top bit of the last word, item 96, beyond an
    // alphabet of 40. A first byte of \7 sets three bits, items 29 to 31, where the header allows
    // two.
    const std::string bitmap = kBinary + "bm128\n";
    // Adds two valid records after the edited header, so the edit is the one thing that can make
    // the file fail.
    const auto patterns = [](std::string_view from, std::string_view to) {
        return Edited(kPatterns, from, to) + "2: 0 33 (7,5)\n1: 5 (3,2)\n";
    };
    // File name, content, and a part of the message that must appear. Several numbers sit one past
    // a bound: item 40 for the alphabet, 65536 for 16 bits, 4294967296 for 32 bits. The counts of
    // 4000000000 must end in an ordinary read error although hardly any data follows.
    const std::string cases[][3] = {
        {"a.isc", "kav-1.6\n", "ReadFileHeader - Can only read kavfis files."},
        {"a.isc", "kavfis-1.4\n", "Can only read kavfis version 1.2 and 1.3 files."},
        {"a.isc", "kavfis-1.2\n2 3\n", "Version 1.2 incorrect header."},
        {"a.isc", "kavfis-1.3\nmi: numSets=2 minSup=3\n", "Version 1.3 incorrect header."},
        {"a.isc", "kavfis-1.3\nmi: numSets= minSup=3 maxLen=2\n",
         "Damaged header: the field numSets is empty, but it takes a count. [" + dir.Path("a.isc") +
             ", line 2]"},
        {"a.isc", "kavfis-1.3\nmi: numSets=2 minSup=3x maxLen=2\n",
         "the field minSup is '3x', but it takes a count up to 4294967295."},
        {"a.isc", "kavfis-1.3\nmi: numSets=2 minSup=3 maxLen= sepRows=1\n",
         "field maxLen is empty"},
        {"a.isc", "kavfis-1.3\nmi: numSets=2 minSup=3 maxLen=2 sepRows= iscOrder=d\n",
         "the field sepRows is empty, but it takes 0 or 1."},
        {"a.isc", Edited(kText, "iscOrder", "foo=1 iscOrder"),
         "Damaged header: the field foo comes where the field iscOrder or the end of the line "
         "belongs. [" +
             dir.Path("a.isc") + ", line 2]"},
        {"a.isc", Edited(kText, "iscOrder=d patType=all dbName=toy", "dbName=toy iscOrder=d"),
         "the field dbName comes where the field iscOrder or the end of the line belongs."},
        {"a.isc", Edited(kText, "patType=all ", "patType=all x "),
         "the field x comes where the field dbName or the end of the line belongs."},
        {"a.isc", "kavfis-1.2\n2 3 2 2\n", "the field sepRows is '2', but it takes 0 or 1."},
        {"a.isc", "kavfis-1.2\n2 -3 0 2\n", "the field minSup is '-3', but it takes a count"},
        {"a.isc", "kavfis-1.2\n2 3 0 2 2\n", "Version 1.2 incorrect header."},
        {"a.isc", "kavfis-1.2\n4000000000 3 0 2\n1: 5 (3)\n", "Error while reading file"},
        {"a.isc", kText + "\n", "Empty line in file, that's rather odd, dude."},
        {"a.isc", kText + "1: 40 (7,5)\n", "a.isc, line 3: item 40 is beyond the alphabet"},
        {"a.isc", kText + "1: 65536 (7,5)\n", "Number out of range."},
        {"a.isc", kText + "1: 5 (4294967296,5)\n", "Number out of range."},
        {"a.isc", kText + "3: 1 2 3 (7,5)\n", "longer than the header allows"},
        {"a.isc", kText + "4000000000: 1 (7,5)\n", "Expected an item."},
        {"a.isc", kText + "1: 1 2 (7,5)\n", "Expected \"(\"."},
        {"a.isc", kText + "1: 1 (7)\n", "Expected \",\"."},
        {"a.bisc", "binkavfis-1.3\n", "Can only read binkavfis version 1.1 and 1.2 files."},
        {"a.bisc", kBinary + "uint16\n", "Preferred data type does not equal"},
        {"a.bisc", kBinary + "\n",
         "field dType is empty, but it takes one of uint16, bai32, bm128."},
        {"a.bisc", kBinary + "bm128 x\n", "the field dType is 'bm128 x', but it takes one of"},
        {"a.bisc", bitmap + std::string(15, 0) + "\x80" + kFirstCounts, "item 96 is beyond"},
        {"a.bisc", bitmap + "\7" + std::string(15, 0) + kFirstCounts, "longer than the header"},
        {"a.fi", "", "Could not read fimi itemset collection file."},
        {"a.fi", "kavfi-1.1\na b\nc d\nunfinished  \n", "Cannot read unfinished Fimi"},
        {"a.fi", kPatterns + "1: 5 (3,2)\n", "ReadNextItemSet - Error reading from file"},
        {"a.fi", patterns("numFound: 2", "numFound: abc"),
         "ReadFileHeader - Damaged header: the field numFound is 'abc', but it takes a count. [" +
             dir.Path("a.fi") + ", line 4]"},
        {"a.fi", patterns("numFound: 2", "numFound:"), "the field numFound is empty"},
        {"a.fi", patterns("numFound: 2", "numFound: -1"), "the field numFound is '-1'"},
        {"a.fi", patterns("numFound: 2", "numFound: 2 3"), "the field numFound is '2 3'"},
        {"a.fi", patterns("maxSetLength: 2", "maxSetLength: 4294967296"),
         "the field maxSetLength is '4294967296', but it takes a count up to 4294967295."},
        {"a.fi", patterns("minSupport: 3", "minSupport: x"), "the field minSupport is 'x'"},
        {"a.fi", patterns("hasSepNumRows: 1", "hasSepNumRows: 2"),
         "the field hasSepNumRows is '2', but it takes 0 or 1."},
        {"a.fi", patterns("patternType: cls", "patternType: cls x"),
         "the field patternType is 'cls x', but it takes one word."},
        {"a.fi", "kavfi-1.0\n-1\n1: 5 (3)\n",
         "the field hasSepNumRows is '-1', but it takes 0 or 1. [" + dir.Path("a.fi") +
             ", line 2]"},
        {"a.isc-tmp", kText, "Unknown itemset collection encoding."},
    };
    const auto db = Over(40);
    for (const auto& broken : cases) {
        dir.Write(broken[0], broken[1]);
        // Loads everything, so a fault in a record shows up while opening and not at some later
        // fetch.
        EXPECT_THAT(FailureOf([&] { Open(broken[0], *db, true); }), HasSubstr(broken[2]));
    }

    // Comes after the loop because it changes the database the cases above rely on. The file is
    // valid and holds no sets, which leaves the binning as the reason for the failure.
    db->Bin();
    dir.Write("a.isc", "kavfis-1.2\n0 3 0 2\n");
    EXPECT_THAT(FailureOf([&] { Open("a.isc", *db); }), HasSubstr("Reading a non-binned ISC"));
}

TEST_F(IscFileTest, WordBitmapsReachTheLargestItemOfAnAlphabetWithGaps) {
    // Two items, yet item 200 lies in the seventh 32-bit word (200 / 32 = 6, counting from 0). A
    // bitmap sized by the number of items would have one word and lose it, so the size passed
    // below is 201, the largest item plus one.
    const Items items = {1, 200};
    Database db(ItemSetType::BAI32,
                {ItemSet::Create(ItemSetType::BAI32, items, 201, {.usageCount = 1})});
    db.ComputeEssentials();
    const auto collection = InMemory(db, {db.CreateItemSet(items, {.support = 1, .numOccs = 1})});
    // The name has no extension, and the type supplies it: the file is opened as "a.bisc" below.
    ItemSetCollection::WriteItemSetCollection(*collection, "a", dir.Path(), IscFileType::Binary);
    EXPECT_EQ(Drain(*Open("a.bisc", db)), Texts{"1 200 (1,1)"});
}

}  // namespace
}  // namespace kav::test
