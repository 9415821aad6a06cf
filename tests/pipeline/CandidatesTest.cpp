/*
 * Checks that loading all sets works even when mining had to go through a file.
 */
#include <gtest/gtest.h>

#include "pipeline/KavMain.h"
#include "qtils/ScopedValue.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

TEST(Candidates, LoadAllAlsoLoadsWhatWasMinedThroughChunks) {
    const TempDir dir;
    const ScopedValue workingDir(Zaro::sWorkingDir, dir.Path());
    const ScopedValue quiet(Zaro::sOutputLevel, 0);
    const ScopedValue toMemory(Zaro::sMineToMemory, true);
    const ScopedValue cap(Zaro::sMaxMemUse, 1);
    // One row of 16 items has 2^16 - 1 = 65535 sets, far more than the memory limit of 1 allows,
    // so the collection must have a file behind it.
    const auto db = MakeDatabase({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}});
    const auto collection = KavMain::MineItemSetCollection("one-all-1d", *db, {.loadAll = true});
    EXPECT_NE(collection->GetFile(), nullptr);
    EXPECT_EQ(collection->GetLoadedItemSets().size(), 65535);
}

}  // namespace
}  // namespace kav::test
