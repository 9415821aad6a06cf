#include <gtest/gtest.h>

#include "croupier/Croupier.h"
#include "croupier/MinSupport.h"
#include "croupier/afopt/AfoptCroupier.h"
#include "qtils/Config.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/MiningOracle.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using Names = std::vector<std::string>;
using Settings = std::map<std::string, std::string>;

std::unique_ptr<Croupier> CreateFrom(const Settings& settings) {
    Config config;
    for (const auto& [key, value] : settings) config.Set(key, value);
    return Croupier::Create(config);
}

std::vector<Items> InOrder(ItemSetCollection& collection) {
    std::vector<Items> sets(collection.GetNumItemSets());
    for (Items& set : sets) set = collection.GetNextItemSet()->GetValues();
    return sets;
}

class CroupierTest : public testing::Test {
protected:
    TempDir dir;
    ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
};

TEST(MinSupportTest, CountsFractionsAndNames) {
    const struct {
        const char* text;
        uint32_t ofNineRows;
        const char* name;
    } cases[] = {{"4", 4, "4"},         {"0", 1, "0"},
                 {"?", 1, "0"},         {"2.5", 2, "2"},
                 {"0.5", 5, "0.50"},    {"1.0", 9, "1.00"},
                 {"0.006", 1, "0.006"}, {"16777217", 16777217, "16777217"}};
    for (const auto& sample : cases) {
        const MinSupport support = MinSupport::FromTag(sample.text);
        EXPECT_EQ(support.GetAbsolute(9), sample.ofNineRows) << sample.text;
        EXPECT_EQ(support.ToString(), sample.name);
    }
    for (const char* text : {"", "x", "-3", "1.2.3", "4294967296", "nan"}) {
        EXPECT_THROW(MinSupport::FromTag(text), Failure) << text;
    }
}

TEST_F(CroupierTest, FactoriesNameTheOutputOrRefuse) {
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
        {{{"iscname", "db-all"}}, "Create - Not an ItemSetCollection name: db-all"},
        {{{"croupier", "apriori"}}, "Create - Cannot create Croupier with that name."},
        {{{"isctype", "all"}}, "iscname"},
        {{}, "Create - Don't recognize Croupier for this config."},
    };
    for (const auto& [settings, expected] : cases) {
        try {
            EXPECT_EQ(CreateFrom(settings)->BuildOutputFilename(), expected);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what(), expected);
        }
    }
}

TEST_F(CroupierTest, FileMemoryAndHistogramsEqualBruteForce) {
    bool binned = false;
    for (const MiningCase& sample : MiningCases()) {
        binned = !binned;
        const auto db = MakeDatabase(sample.rows, sample.type, binned);
        const Patterns frequent = FrequentSets(*db, sample.minSupport);
        for (const std::string type : {"all", "cls"}) {
            SCOPED_TRACE(sample.name + ", " + type);
            const Patterns expected = type == "all" ? frequent : ClosedSets(frequent);
            const std::string tag = Format("sample-%s-%dd", type, sample.minSupport);
            EXPECT_EQ(TakePatterns(*AfoptCroupier(tag).MinePatternsToMemory(db.get())), expected);

            const std::string path = AfoptCroupier(tag).MinePatternsToFile(db.get());
            const auto stored = ItemSetCollection::OpenItemSetCollection(path, "", *db, false);
            EXPECT_EQ(TakePatterns(*stored), expected);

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

TEST_F(CroupierTest, AHistogramCountsWhatCouldNeverBeListed) {
    Items row(62);
    std::iota(row.begin(), row.end(), 0);
    const auto db = MakeDatabase({row});
    EXPECT_EQ(AfoptCroupier("sample-all-1d").MineHistogram(db.get(), false),
              (Histogram{0, (uint64_t{1} << 62) - 1}));
}

TEST_F(CroupierTest, ChunksMergeIntoOneFileInTheSameOrder) {
    const auto db = MakeDatabase(RandomRows(2, 60, 14, 0.9));
    const auto whole = AfoptCroupier("sample-all-1d").MinePatternsToMemory(db.get());
    EXPECT_EQ(dir.List(), Names{});

    const ScopedValue<uint64_t> noRoom(Zaro::sMaxMemUse, 1);
    dir.Write("private/keep", "");
    AfoptCroupier croupier("sample-all-0.01d");
    croupier.SetMergeDirectory(dir.Path("private/"));
    EXPECT_EQ(InOrder(*croupier.MinePatternsToMemory(db.get())), InOrder(*whole));
    EXPECT_EQ(dir.List(), (Names{"private/keep", "private/sample-all-1d.bisc"}));
}

TEST_F(CroupierTest, AFailedRunLeavesNothingBehind) {
    const auto db = MakeDatabase(RandomRows(2, 60, 14, 0.9));
    const ScopedValue<uint64_t> noRoom(Zaro::sMaxMemUse, 1);
    const FileSizeLimit limit(4096);
    for (const std::string tag : {"sample-all-1d", "sample-maximal-1d"}) {
        EXPECT_THROW(AfoptCroupier(tag).MinePatternsToFile(db.get()), Failure);
        EXPECT_THROW(AfoptCroupier(tag).MinePatternsToMemory(db.get()), Failure);
    }
    EXPECT_EQ(dir.List(), Names{});
}

}  // namespace
}  // namespace kav::test
