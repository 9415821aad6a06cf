/*
 * Checks the AFOPT miner against brute force, along with its pattern files, its spill file and its
 * limits. A mining function takes a database and parameters and hands each set it finds to an
 * Output; here that is a Recorder, whose patterns are compared with the expected ones. The
 * variants that end in ToFile write text instead, which is compared directly or read back as a
 * collection. A tiny ring buffer makes closed mining use its spill file, which has to be gone
 * afterwards.
 */
#include <gtest/gtest.h>

#include "croupier/afopt/AfoptMiner.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/MiningOracle.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

using Afopt::AfoptMiner;
using Afopt::CParameters;

class Recorder : public Afopt::Output {
public:
    void printSet(std::span<const Item> items, Afopt::Counts counts) override {
        // Sorted because the miner hands out items in an order of its own, as in the line `2: 15
        // 2` of a pattern file, while the expected sets are sorted.
        Items set(items.begin(), items.end());
        std::ranges::sort(set);
        // A set that was reported before is not inserted again, so a duplicate fails here instead
        // of vanishing in the collection.
        EXPECT_TRUE(patterns.insert({set, {counts.support, counts.rows}}).second);
    }

    Patterns patterns;
};

Patterns Record(decltype(AfoptMiner::MineAll) mine, const Database& db,
                const CParameters& parameters) {
    Recorder sink;
    mine(db, parameters, sink);
    // Guards against a miner that returns without telling its output that the run is over.
    EXPECT_TRUE(sink.isFinished());
    return sink.patterns;
}

/// Two pages that hold little more than one node each.
CParameters TinyRing(uint32_t minSupport) {
    return {.minSupport = minSupport, .bufferSize = 256, .pageSize = 128};
}

Items FirstItems(size_t count) {
    Items items(count);
    std::iota(items.begin(), items.end(), 0);
    return items;
}

class AfoptMinerTest : public testing::Test {
protected:
    TempDir dir;
    ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
};

TEST_F(AfoptMinerTest, EqualsBruteForce) {
    for (const MiningCase& sample : MiningCases()) {
        for (const bool binned : {false, true}) {
            SCOPED_TRACE(sample.name + (binned ? ", binned" : ""));
            const auto db = MakeDatabase(sample.rows, sample.type, binned);
            const CParameters parameters{.minSupport = sample.minSupport};
            const Patterns frequent = FrequentSets(*db, sample.minSupport);
            const Patterns closed = ClosedSets(frequent);
            EXPECT_EQ(Record(AfoptMiner::MineAll, *db, parameters), frequent);
            EXPECT_EQ(Record(AfoptMiner::MineClosed, *db, parameters), closed);
            // Repeats the closed run with almost no buffer: the result must not depend on what has
            // to be spilled.
            EXPECT_EQ(Record(AfoptMiner::MineClosed, *db, TinyRing(sample.minSupport)), closed);
        }
    }
    EXPECT_TRUE(dir.List().empty());
}

TEST_F(AfoptMinerTest, WritesThePatternFile) {
    const Rows rows = {{2, 15}, {2, 15}, {15}};
    AfoptMiner::MineAllPatternsToFile(*MakeDatabase(rows), 2, dir.Path("all.fi"));
    // Compared to the byte, so the blanks that pad three of the numbers are part of the format.
    EXPECT_EQ(dir.Read("all.fi"),
              "kavfi-1.1\ndbFilename: sample\npatternType: all\n"
              "numFound: 3                   \n"
              "maxSetLength: 2                   \n"
              "minSupport: 2                   \n"
              "hasSepNumRows: 0\n1: 2 (2)\n1: 15 (3)\n2: 2 15 (2)\n");

    // Binning joins the two equal rows, so 15 has support 3 from two stored rows, written (3,2),
    // and the pair has (2,1). Item 2 alone is not closed, because 15 is in each of its rows.
    const auto binned = MakeDatabase(rows, ItemSetType::BM128, true);
    AfoptMiner::MineClosedPatternsToFile(*binned, 1, dir.Path("closed.fi"));
    EXPECT_TRUE(dir.Read("closed.fi").ends_with("Rows: 1\n1: 15 (3,2)\n2: 15 2 (2,1)\n"));

    EXPECT_TRUE(FailureOf([&] {
                    AfoptMiner::MineAllPatternsToFile(*binned, 1, dir.Path("missing/all.fi"));
                }).starts_with("FSout - Dude, where should I leave my patterns?"));
}

TEST_F(AfoptMinerTest, ReadsBackThePatternFileItWrites) {
    // A name with a blank, and supports beyond the largest signed number.
    const auto row = [](Items items, uint32_t count) {
        return ItemSet::Create(ItemSetType::BM128, items, 16, {.usageCount = count, .support = 1});
    };
    ItemSetList rows;
    // Item 15 reaches 3000000001 and both 2 and the pair 3000000000. All three sets are frequent,
    // but 2 is not closed, as the pair has the same support.
    rows.push_back(row({2, 15}, 3000000000));
    rows.push_back(row({15}, 1));
    Database db(ItemSetType::BM128, std::move(rows), true);
    db.SetName("my toy");
    db.ComputeEssentials();
    const Patterns frequent = FrequentSets(db, 3000000000);
    for (const bool closed : {false, true}) {
        const auto mine =
            closed ? AfoptMiner::MineClosedPatternsToFile : AfoptMiner::MineAllPatternsToFile;
        mine(db, 3000000000, dir.Path("a.fi"));
        const auto read = ItemSetCollection::OpenItemSetCollection(dir.Path("a.fi"), "", db, true);
        // The tag is put together from the header of the file, so the blank in the name and the
        // large support have to survive both writing and reading.
        EXPECT_EQ(read->GetTag(), closed ? "my toy-cls-3000000000u" : "my toy-all-3000000000u");
        EXPECT_EQ(read->GetMaxSetLength(), 2);
        EXPECT_TRUE(read->HasSeparateRowCounts());
        EXPECT_EQ(TakePatterns(*read), closed ? ClosedSets(frequent) : frequent);
    }
}

TEST_F(AfoptMinerTest, AFullDiskUnderTheSpillFileIsFatalAndLeavesNothing) {
    const auto db = MakeDatabase(RandomRows(1, 200, 18, 0.5));
    const FileSizeLimit limit(1024);
    EXPECT_THROW(Record(AfoptMiner::MineClosed, *db, TinyRing(1)), FatalFault);
    EXPECT_TRUE(dir.List().empty());
}

TEST_F(AfoptMinerTest, LongRowsGiveAResultOrAnError) {
    // One item more than the limit; the rows further down have 32767 different items and just fit.
    const auto tooWide = MakeDatabase({FirstItems(32768)}, ItemSetType::Uint16);
    EXPECT_TRUE(FailureOf([&] {
                    Record(AfoptMiner::MineClosed, *tooWide, {});
                }).starts_with("AfoptMiner - Cannot mine more than 32767 frequent items."));

    // Two rows that differ in their rarest item only, so that their whole lengths are merged.
    Rows rows = {FirstItems(32767), FirstItems(32767), {0, 1}};
    // Row 0 loses item 0 and row 1 loses item 1. The closed sets are then the three rows and the
    // overlaps of each two of them: the items from 2 on, item 1 alone and item 0 alone, six in
    // all.
    rows[0].erase(rows[0].begin());
    rows[1].erase(rows[1].begin() + 1);
    const auto db = MakeDatabase(rows, ItemSetType::Uint16);
    EXPECT_EQ(Record(AfoptMiner::MineClosed, *db, {}).size(), 6u);
    EXPECT_TRUE(
        FailureOf([&] {
            // The subsets of one such row alone number about 2^32766, so this has to end in an
            // error and not in a count that wrapped round.
            Record(AfoptMiner::MineAll, *db, {});
        }).starts_with("AfoptMiner - There are more frequent item sets than can be counted"));
}

}  // namespace
}  // namespace kav::test
