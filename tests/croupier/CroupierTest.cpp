/*
 * Compares the item sets that croupiers mine with sets found by brute force, and checks how names
 * and settings choose a croupier and its output file. A tag such as sample-all-2d or a Config goes
 * to a croupier, which mines a database to memory or to a file; TakePatterns then turns the
 * collection into a value that can be compared. The tests share global settings: the fixture
 * points the working directory at a temporary one, and some tests lower Zaro::sMaxMemUse to 1 to
 * force the way through files.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "croupier/Croupier.h"
#include "croupier/afopt/AfoptCroupier.h"
#include "croupier/apriori/AprioriCroupier.h"
#include "qtils/Config.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/MiningOracle.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/MinSupport.h"

namespace kav::test {
namespace {

using Names = std::vector<std::string>;
using Settings = std::map<std::string, std::string>;

Config MakeConfig(const Settings& settings) {
    Config config;
    for (const auto& [key, value] : settings) config.Set(key, value);
    return config;
}

// Keeps the order in which the collection yields its sets, for the tests that check sorting. It
// calls GetNextItemSet as often as GetNumItemSets says, so it needs a collection that nobody has
// started to read.
std::vector<Items> InOrder(ItemSetCollection& collection) {
    std::vector<Items> sets(collection.GetNumItemSets());
    for (Items& set : sets) set = collection.GetNextItemSet()->GetValues();
    return sets;
}

class CroupierTest : public testing::Test {
protected:
    // Mines the same tag twice, with a new croupier each time, so that nothing kept from the first
    // run can help the second. The file is opened by the path that the croupier returned, which
    // checks that path as well.
    static void ExpectInMemoryAndFile(const std::string& tag, const Database& db,
                                      const Patterns& expected) {
        EXPECT_EQ(TakePatterns(*Croupier::Create(tag)->MinePatternsToMemory(&db)), expected);

        const std::string path = Croupier::Create(tag)->MinePatternsToFile(&db);
        const auto stored = ItemSetCollection::OpenItemSetCollection(path, "", db, false);
        EXPECT_EQ(TakePatterns(*stored), expected);
    }

    // Must stay ahead of workingDir, whose initializer calls dir.Path(). Members are destroyed in
    // reverse order, so the directory also outlives the setting that names it.
    TempDir dir;
    ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
};

TEST(MinSupportTest, CountsFractionsAndNames) {
    // A text with a value up to 1 and a decimal point is a fraction of the rows: 0.5 of nine is
    // 4.5 and gives 5, 1.0 gives all nine, and 0.006 still gives 1. The value 2.0 is above 1 and
    // whole, so it is a count. 16777217 is 2^24 + 1, which a 32-bit float would round to 16777216.
    const struct {
        const char* text;
        uint32_t ofNineRows;
        const char* name;
    } cases[] = {{"4", 4, "4"},         {"0", 1, "0"},
                 {"?", 1, "0"},         {"2.0", 2, "2"},
                 {"0.5", 5, "0.50"},    {"1.0", 9, "1.00"},
                 {"0.006", 1, "0.006"}, {"16777217", 16777217, "16777217"},
                 {"1e3", 1000, "1000"}, {"1.5e1", 15, "15"}};
    for (const auto& sample : cases) {
        const MinSupport support = MinSupport::FromTag(sample.text, "db-all-1d");
        EXPECT_EQ(support.GetAbsolute(9), sample.ofNineRows) << sample.text;
        EXPECT_EQ(support.ToString(), sample.name);
    }
    // 4294967296 is one more than a uint32_t can hold. 1e-1 is refused although 0.1 would be a
    // fraction and 1e3 is taken.
    for (const std::string text :
         {"", "x", "-3", "1.2.3", "4294967296", "nan", "2.5", "1.5", "99.9", "100.5", "1e-1"}) {
        EXPECT_EQ(FailureOf([&] { MinSupport::FromTag(text, "db-all-" + text + "d"); }),
                  "Not a minimum support: '" + text + "' in the collection name db-all-" + text +
                      "d [expected a whole number such as 20 or a fraction up to 1 such as 0.25]");
    }
}

TEST_F(CroupierTest, FactoriesNameTheOutputOrRefuse) {
    // The second part of a case is either the file name or the text of the failure. In the names
    // cls is written out as closed, and the fraction 0.1 becomes 0.10 while 0.014 keeps its three
    // decimals.
    const std::pair<Settings, std::string> cases[] = {
        {{{"iscname", "db-cls-0.1d"}, {"iscStoreType", "bisc"}}, "db-closed-0.10d.isc"},
        {{{"croupier", "fim"}, {"iscname", "db-all-7a"}}, "db-all-7a.isc"},
        {{{"croupier", "fim"}, {"iscname", "db-all-7a"}, {"iscStoreType", "bisc"}},
         "db-all-7a.bisc"},
        {{{"croupier", "fim"},
          {"dbname", "db"},
          {"isctype", "closed"},
          {"iscminsup", "0.014"},
          {"iscminsupmode", "percentage"},
          {"iscorder", "z"}},
         "db-closed-0.014z.isc"},
        {{{"croupier", "fim"},
          {"dbname", "db"},
          {"isctype", "closed"},
          {"iscminsup", "0.014"},
          {"iscminsupmode", "Percentage"},
          {"iscorder", "z"}},
         "Unknown minimum support mode: Percentage"},
        {{{"iscname", "db-maxlen[12]-0.006vr"}}, "db-maxlen[12]-0.006vr.isc"},
        {{{"iscname", "db-maxlen[0]-7d"}}, "Configure - Not a maximum length: maxlen[0]"},
        {{{"iscname", "db-maxlen[x]-7d"}}, "Configure - Not a maximum length: maxlen[x]"},
        {{{"iscname", "db-maxlen[1.5]-7d"}}, "Configure - Not a maximum length: maxlen[1.5]"},
        {{{"iscname", "db-all"}}, "Create - Not an ItemSetCollection name: db-all"},
        {{{"croupier", "apriori"}}, "Create - Cannot create Croupier with that name."},
        {{{"isctype", "all"}}, "iscname"},
        {{}, "Create - Don't recognize Croupier for this config."},
    };
    for (const auto& [settings, expected] : cases) {
        try {
            // Create and BuildOutputFilename may both throw, so they share one try block. A case
            // that should fail but does not is caught here, since a file name never equals the
            // failure text.
            EXPECT_EQ(Croupier::Create(MakeConfig(settings))->BuildOutputFilename(), expected);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what(), expected);
        }
    }
}

TEST_F(CroupierTest, FileMemoryAndHistogramsEqualBruteForce) {
    bool binned = false;
    for (const MiningCase& sample : MiningCases()) {
        // Alternates from case to case, so binned and unbinned databases both get their turn
        // without doubling the runs.
        binned = !binned;
        const auto db = MakeDatabase(sample.rows, sample.type, binned);
        const Patterns frequent = FrequentSets(*db, sample.minSupport);
        for (const std::string type : {"all", "cls"}) {
            SCOPED_TRACE(sample.name + ", " + type);
            const Patterns expected = type == "all" ? frequent : ClosedSets(frequent);
            const std::string tag = Format("sample-%s-%dd", type, sample.minSupport);
            ExpectInMemoryAndFile(tag, *db, expected);

            // The index is the length itself, from 0 up to the longest row, hence one more slot
            // than that length. The next histogram is indexed by support in the same way, up to
            // the number of rows.
            Histogram byLength(db->GetMaxSetLength() + 1);
            Histogram bySupport(sample.rows.size() + 1);
            for (const auto& [set, counts] : expected) {
                ++byLength[set.size()];
                ++bySupport[counts.first];
            }
            EXPECT_EQ(AfoptCroupier(tag).MineHistogram(db.get(), true), byLength);
            EXPECT_EQ(AfoptCroupier(tag).MineHistogram(db.get(), false), bySupport);
        }
    }
}

TEST_F(CroupierTest, LengthLimitedSetsEqualBruteForce) {
    for (const MiningCase& sample : MiningCases()) {
        const auto db = MakeDatabase(sample.rows, sample.type);
        // 0.3e1 is another spelling of 3. 4000000000 fits an unsigned 32-bit number but not a
        // signed one, and is far beyond the length of any set here.
        for (const auto& [written, length] :
             {std::pair{"1", 1u}, {"3", 3u}, {"0.3e1", 3u}, {"4000000000", 4000000000u}}) {
            // The d after %u is not part of the conversion: it is the order letter that ends the
            // tag, as in sample-maxlen[3]-2d.
            const std::string tag = Format("sample-maxlen[%s]-%ud", written, sample.minSupport);
            SCOPED_TRACE(sample.name + ", " + tag);
            ExpectInMemoryAndFile(tag, *db, FrequentSets(*db, sample.minSupport, length));
        }
    }
}

TEST_F(CroupierTest, LengthLimitedSetsAreSortedByTheirStandardLengths) {
    const auto db = MakeDatabase(RandomRows(2, 60, 14, 0.9));
    // The list copies the current limit before the loop body changes it, so the first round runs
    // with the usual memory and the second with next to none.
    for (const uint64_t cap : {Zaro::sMaxMemUse, uint64_t{1}}) {
        const ScopedValue room(Zaro::sMaxMemUse, cap);
        for (const std::string order : {"v", "vr"}) {
            const auto sets =
                AprioriCroupier("sample-maxlen[9]-1" + order).MinePatternsToMemory(db.get());
            std::vector<double> lengths;
            for (const Items& set : InOrder(*sets)) lengths.push_back(db->CalcStdLength(set));
            // The order vr runs from long to short, so its lengths are turned round and one check
            // serves both orders. Equal lengths may stand in any order.
            if (order == "vr") std::ranges::reverse(lengths);
            EXPECT_TRUE(std::ranges::is_sorted(lengths)) << order << ", cap " << cap;
        }
    }
}

TEST_F(CroupierTest, AprioriTakesItsSettingsFromAConfigurationAndKnowsItsLimits) {
    const Rows rows = {{1, 2, 3}, {1, 2, 3}, {2, 4}};
    // Half of three rows is 1.5, which gives minSup=2. Item 4 occurs once and drops out; 1 2 3
    // occurs twice but is longer than 2, which leaves six sets. They are written by falling
    // support, and the pairs come before the single items of the same support.
    AprioriCroupier croupier(MakeConfig({{"dbname", "sample"},
                                         {"isctype", "all"},
                                         {"iscmaxlen", "2"},
                                         {"iscminsup", "0.5"},
                                         {"iscminsupmode", "percentage"},
                                         {"iscorder", "d"}}));
    croupier.MinePatternsToFile("", dir.Path("pairs"), MakeDatabase(rows).get());
    EXPECT_EQ(dir.Read("pairs.isc"),
              "kavfis-1.3\n"
              "mi: numSets=6 minSup=2 maxLen=2 sepRows=0 iscOrder=d patType=all dbName=sample\n"
              "1: 2 (3)\n2: 1 2 (2)\n2: 1 3 (2)\n2: 2 3 (2)\n1: 1 (2)\n1: 3 (2)\n");

    const auto binned = MakeDatabase(rows, ItemSetType::BM128, true);
    EXPECT_TRUE(FailureOf([&] {
                    AprioriCroupier().MinePatternsToMemory(binned.get());
                }).starts_with("MinePatternsToMemory - This croupier don't like no binning."));
    EXPECT_THROW(AprioriCroupier("sample-cls-1d"), Failure);
    // Without a database there must be a name to read one by, and this croupier was given none.
    EXPECT_THROW(AprioriCroupier().MinePatternsToFile("", dir.Path("none"), nullptr), Failure);
}

TEST_F(CroupierTest, WithoutADatabaseItReadsTheOneOfThatName) {
    dir.Write("shop.dat", "1 3\n1 3\n3 5\n");
    const auto db = MakeDatabase({{1, 3}, {1, 3}, {3, 5}});
    // The part before the type is the file to read, extension included. Items 1 and 3 and their
    // pair are the frequent sets, so the maximum length of 2 cuts nothing off and both tags expect
    // the same result.
    for (const std::string tag : {"shop.dat-all-2d", "shop.dat-maxlen[2]-2d"}) {
        EXPECT_EQ(TakePatterns(*Croupier::Create(tag)->MinePatternsToMemory(nullptr)),
                  FrequentSets(*db, 2));
        const std::string path = Croupier::Create(tag)->MinePatternsToFile(nullptr);
        EXPECT_EQ(TakePatterns(*ItemSetCollection::OpenItemSetCollection(path, "", *db, false)),
                  FrequentSets(*db, 2));
    }
}

TEST_F(CroupierTest, AHistogramCountsWhatCouldNeverBeListed) {
    // One row of 62 items has 2^62 - 1 sets that are not empty, each with support 1. The count
    // fits 64 bits, but the sets could not be visited one by one.
    Items row(62);
    std::iota(row.begin(), row.end(), 0);
    const auto db = MakeDatabase({row});
    EXPECT_EQ(AfoptCroupier("sample-all-1d").MineHistogram(db.get(), false),
              (Histogram{0, (uint64_t{1} << 62) - 1}));
}

TEST_F(CroupierTest, ChunksMergeIntoOneFileInTheSameOrder) {
    const auto db = MakeDatabase(RandomRows(2, 60, 14, 0.9));
    for (const std::string order : {"d", "z", "x", "q", "v", "vr"}) {
        const auto whole = AfoptCroupier("sample-all-1" + order).MinePatternsToMemory(db.get());
        EXPECT_EQ(dir.List(), Names{});

        // Lasts for the rest of this round only, so the next order again mines its reference with
        // full memory.
        const ScopedValue<uint64_t> noRoom(Zaro::sMaxMemUse, 1);
        // Creates the merge directory and puts a stranger in it, which has to survive when the
        // chunks are cleared away.
        dir.Write("private/keep", "");
        // The fraction comes to a support of 1 here, and the merged file must be named by that
        // number, not by 0.01.
        AfoptCroupier croupier("sample-all-0.01" + order);
        croupier.SetMergeDirectory(dir.Path("private/"));
        EXPECT_EQ(InOrder(*croupier.MinePatternsToMemory(db.get())), InOrder(*whole)) << order;
        EXPECT_EQ(dir.List(), (Names{"private/keep", "private/sample-all-1" + order + ".bisc"}));
        // The next round expects an empty directory after mining to memory.
        std::filesystem::remove_all(dir.Path("private"));
    }
}

TEST_F(CroupierTest, AFailedRunLeavesNothingBehind) {
    const auto db = MakeDatabase(RandomRows(2, 60, 14, 0.9));
    // Sends mining to memory through files too, so that it also runs into the size limit below.
    const ScopedValue<uint64_t> noRoom(Zaro::sMaxMemUse, 1);
    const FileSizeLimit limit(4096);
    for (const std::string tag : {"sample-all-1d", "sample-maximal-1d", "sample-maxlen[9]-1d"}) {
        EXPECT_THROW(Croupier::Create(tag)->MinePatternsToFile(db.get()), Failure);
        EXPECT_THROW(Croupier::Create(tag)->MinePatternsToMemory(db.get()), Failure);
    }
    EXPECT_EQ(dir.List(), Names{});
}

}  // namespace
}  // namespace kav::test
