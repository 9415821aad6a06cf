/*
 * Checks how code tables saved during a run are found again. The support and the number of
 * candidates are read from the file names, a range of supports selects among them, and the loading
 * functions pick one table from the selection. The last test goes the whole way: it mines and
 * writes tables, then loads them by configuration or by directory.
 */
#include <gmock/gmock.h>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "pipeline/KavMain.h"
#include "qtils/FileUtils.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Snapshots, ARunDirectorysNameSplitsIntoItsTag) {
    // The split must work from the end, since the tag has dashes of its own. A leading directory
    // is dropped even with a dash in it, and so is a closing slash.
    for (const std::string path : {"a-b/chess-all-10d-pop-2021", "chess-all-10d-pop-2021/"}) {
        EXPECT_THAT(KavMain::ParseCompressTag(path),
                    testing::FieldsAre("chess-all-10d", "pop", "2021"));
    }
    EXPECT_THROW(KavMain::ParseCompressTag("chess-all-10d-pop"), Failure);
}

TEST(Snapshots, AreListedBySupportWithinTheRange) {
    const TempDir dir;
    // A name without a number of candidates, such as 20.ct, counts as 0. The file ending in .ctl
    // would lie within min-max by its support of 5, and must be passed over for its extension.
    for (const std::string end : {"30-0.ct", "10-9.ct", "10-70.ct", "20.ct", "5-99.ctl"}) {
        dir.Write("ct-a-all-1d-pop-20210301090507-" + end, "");
    }
    dir.Write("ct-latest.ct", "");
    const auto list = [&](std::string_view range) {
        std::vector<std::string> points;
        for (const Snapshot& snapshot : KavMain::LoadCodeTableFileList(range, dir.Path())) {
            points.push_back(Format("%d/%d", snapshot.minSup, snapshot.numCandidates));
        }
        return points;
    };
    // Supports are compared as numbers and both ends of a range belong to it: 1.1e1-2e1 means 11
    // to 20 and still finds 20.
    EXPECT_THAT(list("min-max"), ElementsAre("10/70", "10/9", "20/0", "30/0"));
    EXPECT_THAT(list("11 - max"), ElementsAre("20/0", "30/0"));
    EXPECT_THAT(list("20-29"), ElementsAre("20/0"));
    EXPECT_THAT(list("1.1e1-2e1"), ElementsAre("20/0"));
    // A valid range that holds no table is a failure too, not an empty list.
    EXPECT_THAT(FailureOf([&] { list("1-9"); }), HasSubstr("Geen specifiek"));
    for (const char* range : {"10,20", "10-20.5"}) {
        EXPECT_THAT(FailureOf([&] { list(range); }), HasSubstr("Not a range")) << range;
    }
}

TEST(Snapshots, ThoseThatARunWritesAreFoundAndLoaded) {
    const TempDir dir;
    const ScopedValue<uint8_t> quiet(Zaro::sOutputLevel, 0);
    const ScopedValue working(Zaro::sWorkingDir, dir.Path());
    const ScopedValue repository(Zaro::sCtReposDir, dir.Path("tables/"));
    // The last part has to equal the ctdir setting, because the loading functions that take the
    // configuration look for that directory below the repository.
    const std::string run = dir.Path("tables/sample-all-4d-nop-1/");
    FileUtils::CreatePath(run);
    const auto db = MakeDatabase(RandomRows(3, 60, 10, 0.6));
    Config config;
    for (const auto& [key, value] : {std::pair{"dbname", "sample"},
                                     {"isctype", "all"},
                                     {"iscminsup", "4"},
                                     {"iscorder", "d"},
                                     {"prunestrategy", "nop"},
                                     {"algo", "coverpartial"},
                                     {"reportsup", "6"},
                                     {"ctdir", "sample-all-4d-nop-1"},
                                     {"minsups", "5-10"}}) {
        config.Set(key, value);
    }
    KavMain::MineAndWriteCodeTables(run, *db, config, /*zap=*/true);

    const uint32_t halfway = KavMain::LoadCodeTableForMinSup(config, *db, 10)->GetNumSets();
    EXPECT_GT(halfway, 0u);
    // The range 5-10 leaves the table for support 10 as both the first and the last, so both calls
    // give the same number of sets.
    EXPECT_EQ(KavMain::LoadFirstCodeTable(config, *db)->GetNumSets(), halfway);
    EXPECT_EQ(KavMain::LoadLastCodeTable(config, *db)->GetNumSets(), halfway);
    // Given the directory instead of the configuration, no range applies, and the first table is
    // one with more sets, from below support 10.
    EXPECT_GT(KavMain::LoadFirstCodeTable(*db, run)->GetNumSets(), halfway);
    EXPECT_EQ(KavMain::RetrieveCodeTable(config, *db)->GetNumSets(), 0u);
    EXPECT_EQ(KavMain::RetrieveCodeTable("sample.all", *db), nullptr);
    // A support between two tables is not rounded to a neighbour.
    EXPECT_THAT(FailureOf([&] { KavMain::LoadCodeTableForMinSup(config, *db, 9); }),
                HasSubstr("minsup not found"));
    EXPECT_THROW(KavMain::FindCodeTableFullDir("elsewhere"), Failure);
}

}  // namespace
}  // namespace kav::test
