/*
 * Runs the joint compressor on small databases split by class and checks what it finds, how it
 * measures and what it refuses. MakeClassed turns rows per class into one labelled database;
 * JointRun splits it, runs the compressor in its constructor and afterwards only gives access to
 * the results. Tables are numbered by class, with the common table last. MeasureWithout recomputes
 * the total from fresh covers, so that the model's own figures are checked against an independent
 * value.
 */
#include <numeric>

#include <gmock/gmock.h>

#include "blocks/verudoze/ClassSplits.h"
#include "blocks/verudoze/JointSettings.h"
#include "blocks/verudoze/VeruDoze.h"
#include "pipeline/KavMain.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/FreshCover.h"
#include "support/PrequentialOracle.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

// Class labels are items too, counted up from 40, so ordinary items must stay below it.
constexpr Item kFirstClass = 40;

struct Strategies {
    std::string gen = "gain";
    std::string run = "rcpa";
    PruneStrategy prune = PruneStrategy::PostAccept;
};

/// One finished run at minimum support 5, with all that it borrows.
class JointRun {
public:
    explicit JointRun(std::unique_ptr<Database> db, const Strategies& strategies = {})
        : mDb(std::move(db)), mSplits(SplitForJointCompression(*mDb)) {
        mConfig.Set("iscname", "sample-all-5d");
        mConfig.Set("genStrategy", strategies.gen);
        mConfig.Set("runStrategy", strategies.run);
        const ItemSetType type = mDb->GetDataType();
        // The compressor is built here and not in the initializer list, because it is handed the
        // configuration that the lines above fill.
        mCompressor.emplace(VeruDoze::CreateCombinedCT(type, mSplits.size()), mConfig);
        mCompressor->SetOutputDir(mDir.Path());
        mCompressor->SetTag("sample");
        mCompressor->SetPruneStrategy(strategies.prune);
        mCompressor->UseThisStuff(*mDb, *mNoCandidates, type, CTInitType::Standard, true);
        mCompressor->BindCTsToDBs(mSplits, type, mDb->GetMaxSetLength());
        mCompressor->Run();
    }

    const JointModel& GetModel() const { return mCompressor->GetModel(); }
    std::string ReadStats() const { return mDir.Read("candidate-stats.csv"); }

    /// The indices of the tables that have this set.
    std::string TablesWith(const Items& items) const {
        // The common index is the last table, hence the inclusive bound below. The result is "0 3"
        // for a set in tables 0 and 3, and empty when no table has it.
        std::vector<uint32_t> tables;
        for (uint32_t table = 0; table <= GetModel().GetCommonIndex(); ++table) {
            for (const auto& record : GetModel().GetTable(table).GetRecords()) {
                if (record->id == Join(items, "-")) tables.push_back(table);
            }
        }
        return Join(tables);
    }

private:
    // The order of these members matters: the splits and the empty collection are built from *mDb,
    // and the compressor, which borrows from the rest, comes last so that it is destroyed first.
    TempDir mDir;
    Config mConfig;
    std::unique_ptr<Database> mDb;
    DatabaseList mSplits;
    ItemSetCollection::Ptr mNoCandidates = KavMain::MakeEmptyCollection(*mDb);
    std::optional<VeruDoze> mCompressor;
};

std::unique_ptr<Database> MakeClassed(const std::vector<Rows>& classes,
                                      ItemSetType type = ItemSetType::BM128) {
    Rows all;
    Items labels;
    for (const Rows& rows : classes) {
        // size() is read before the label is added, so the labels are 40, 41 and so on; a class
        // without rows still gets one.
        labels.push_back(static_cast<Item>(kFirstClass + labels.size()));
        for (const Items& row : rows) all.emplace_back(row).push_back(labels.back());
    }
    auto db = MakeDatabase(all, type);
    db->SetClassDefinition(labels);
    return db;
}

/// Four classes: the third is empty, and the last is like the first.
std::unique_ptr<Database> MakeSample(uint32_t seed, ItemSetType type = ItemSetType::BM128) {
    return MakeClassed(
        {RandomRows(seed, 150, 24), RandomRows(seed + 100, 120, 24), {}, RandomRows(seed, 90, 24)},
        type);
}

/// `shared` and `own`, items below 16, each in about a third of the rows. The noise is on the other
/// items: the rough usage estimate is not made to tell a pattern from noise on its own items.
Rows PlantedRows(std::mt19937& random, const Items& shared, const Items& own) {
    Rows rows(300);
    for (Items& row : rows) {
        row = RandomItems(random, kFirstClass, 0.08);
        std::erase_if(row, [](Item item) { return item < 16; });
        // Two separate draws, so about one row in nine holds both patterns. They must have no item
        // in common, or such a row would get it twice.
        if (random() % 3 == 0) row.insert(row.end(), shared.begin(), shared.end());
        if (random() % 3 == 0) row.insert(row.end(), own.begin(), own.end());
    }
    return rows;
}

/// The last pattern is planted in all classes, and each other one in the class of its index.
void ExpectPlantedPatternsFound(const Rows& patterns, const Strategies& strategies) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        std::vector<Rows> classes;
        // With four patterns this makes three classes, tables 0 to 2, and leaves pattern 3 for the
        // common table.
        for (size_t i = 0; i + 1 < patterns.size(); ++i) {
            classes.push_back(PlantedRows(random, patterns.back(), patterns[i]));
        }
        const JointRun run(MakeClassed(classes), strategies);
        for (size_t table = 0; table < patterns.size(); ++table) {
            // Equality with the single index also fails if the pattern turns up in a second table.
            EXPECT_EQ(run.TablesWith(patterns[table]), std::to_string(table))
                << strategies.gen << " " << strategies.run << ", seed " << seed;
        }
    }
}

/// The total from fresh covers and exact logarithms, for the model without one of its records.
double MeasureWithout(const JointModel& model, const IsRecord* removed) {
    // The first loop adds up the cost of the tables: for each set the code of its length and its
    // items, and for each table the code of its count. The second adds the data, by covering each
    // split anew with the sets left and coding the usages. A null `removed` matches no record and
    // measures the whole model.
    double total = 0;
    for (uint32_t table = 0; table <= model.GetCommonIndex(); ++table) {
        uint32_t numSets = 0;
        for (const auto& record : model.GetTable(table).GetRecords()) {
            if (record.get() == removed) continue;
            const ItemSet& set = record->GetItemSet(table);
            total += UniversalCodeLength(set.GetLength()) +
                     model.GetDatabase().CalcStdLength(set.GetValues());
            ++numSets;
        }
        total += UniversalCodeLength(numSets);
    }
    for (uint32_t split = 0; split < model.GetNumSplits(); ++split) {
        const CodeTable& codeTable = model.GetCodeTable(split);
        Rows elements;
        for (const Code& code : codeTable.GetCodes()) {
            // Compared by address with this split's copy, so an equal set that belongs to another
            // record stays in.
            if (removed && code.set == removed->copies[split].get()) continue;
            elements.push_back(code.set->GetValues());
        }
        const FreshCover cover({}, codeTable.GetDatabase(), elements);
        std::vector<uint32_t> usages;
        for (const auto& use : cover.elements) usages.push_back(use.usage);
        for (const auto& use : cover.items) usages.push_back(use.usage);
        total += ExactPrequentialSize(usages);
    }
    return total;
}

class VeruDozeTest : public testing::Test {
    ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

TEST_F(VeruDozeTest, FindsPlantedSetsOfFour) {
    ExpectPlantedPatternsFound({{0, 4, 9, 15}, {1, 2, 7, 12}, {5, 8, 10, 13}, {3, 6, 11, 14}}, {});
}

TEST_F(VeruDozeTest, FindsPlantedPairsUnderEveryStrategy) {
    for (const char* gen : {"gain", "usg"}) {
        for (const char* run : {"rcpa", "rcta"}) {
            ExpectPlantedPatternsFound({{1, 9}, {5, 6}, {2, 15}, {3, 12}}, {gen, run});
        }
    }
}

TEST_F(VeruDozeTest, TotalAndImportancesAreThoseOfFreshCovers) {
    // kTableError is the tolerance for one prequential size; the sample has four classes, whose
    // errors can add up.
    constexpr double kTolerance = 4 * kTableError;
    uint32_t seed = 0;
    for (const Strategies& strategies :
         {Strategies{}, {"usg", "rcta"}, {"gain", "rcpa", PruneStrategy::None}}) {
        const JointRun run(MakeSample(++seed), strategies);
        const JointModel& model = run.GetModel();
        const double total = MeasureWithout(model, nullptr);
        EXPECT_NEAR(model.GetTotalSize(), total, kTolerance);
        // Without records the loop below would check nothing, so the table of one class and the
        // common one must both be filled.
        EXPECT_GT(model.GetTable(1).Size(), 0);
        EXPECT_GT(model.GetTable(model.GetCommonIndex()).Size(), 0);

        for (uint32_t table = 0; table <= model.GetCommonIndex(); ++table) {
            for (const auto& record : model.GetTable(table).GetRecords()) {
                // An importance is the number of bits by which the total would grow if only this
                // record were taken out.
                EXPECT_NEAR(record->importance, MeasureWithout(model, record.get()) - total,
                            kTolerance)
                    << record->id << " in table " << table << ", seed " << seed;
            }
        }
    }
}

TEST_F(VeruDozeTest, DecidesAlikeInEveryRepresentation) {
    // The candidate statistics are compared as text, so a single different digit in any
    // representation fails.
    const std::string expected = JointRun(MakeSample(4)).ReadStats();
    for (const ItemSetType type : kAllTypes) {
        EXPECT_EQ(JointRun(MakeSample(4, type)).ReadStats(), expected);
    }
}

TEST_F(VeruDozeTest, WithOneClassEverythingIsCommon) {
    const JointRun run(MakeClassed({Rows(20, {1, 2, 3})}));
    EXPECT_EQ(run.TablesWith({1, 2, 3}), "1");
    EXPECT_EQ(run.GetModel().GetTable(0).Size(), 0);
    EXPECT_EQ(run.GetModel().GetTable(1).Size(), 1) << "the pair on the way is left unused";
}

TEST(JointSettings, TakeTheMinimumSupportFromTheCollectionName) {
    const auto minSupportOf = [](const std::string& iscName) {
        Config config;
        config.Set("iscname", iscName);
        return JointSettings::Read(config).minSupport;
    };
    EXPECT_EQ(minSupportOf("sample-all-5d"), 5u);
    // The number in the name may have an exponent, as 1.2e1 = 12; 1e30 has the same form but is
    // refused.
    EXPECT_EQ(minSupportOf("sample-all-1.2e1d"), 12u);
    EXPECT_THAT(FailureOf([&] { minSupportOf("sample-all-1e30d"); }),
                HasSubstr("has no minimum support"));
}

TEST_F(VeruDozeTest, RefusesDatabasesThatItCannotSplit) {
    const auto failureOf = [](const Items& classes, bool binned = false) {
        const auto db = MakeDatabase({{0, 1}, {0, 2}}, ItemSetType::Uint16, binned);
        db->SetClassDefinition(classes);
        return FailureOf([&] { SplitForJointCompression(*db); });
    };
    // Labels 1 to 255 fill the limit exactly, and most of them have no row, which is accepted;
    // label 256 is one too many.
    Items many(255);
    std::iota(many.begin(), many.end(), Item{1});
    EXPECT_EQ(failureOf(many), "no failure");
    many.push_back(256);
    EXPECT_THAT(failureOf(many), HasSubstr("at most 255 classes, not 256"));
    EXPECT_THAT(failureOf({}), HasSubstr("needs a class definition"));
    EXPECT_THAT(failureOf({1, 2, 1}), HasSubstr("1 is listed twice"));
    EXPECT_THAT(failureOf({7}), HasSubstr("no row that has a class"));
    EXPECT_THAT(failureOf({1, 2}, /*binned=*/true), HasSubstr("unbin"));
}

}  // namespace
}  // namespace kav::test
