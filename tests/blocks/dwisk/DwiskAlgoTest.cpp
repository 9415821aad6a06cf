#include <algorithm>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/dwisk/CoverPartial.h"
#include "blocks/dwisk/DwiskAlgo.h"
#include "qtils/ScopedValue.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

/// The classic loop at its plainest: a list of elements, covered afresh for every question.
class PlainCompressor {
public:
    explicit PlainCompressor(const Database& db) : mDb(db) {}

    Rows Compress(const Rows& candidates, PruneStrategy strategy) {
        for (const Items& candidate : candidates) {
            if (candidate.size() < 2) continue;
            Rows trial = mElements;
            const auto isShorter = [&](const Items& e) { return e.size() < candidate.size(); };
            trial.insert(std::ranges::find_if(trial, isShorter), candidate);
            if (strategy == PruneStrategy::PreAccept) PruneAllBut(candidate, trial);
            if (!IsSmaller(Size(trial), Size(mElements))) continue;
            std::swap(mElements, trial);
            if (strategy == PruneStrategy::PostAccept) PruneDropped(trial);
        }
        if (strategy == PruneStrategy::Sanitize) {
            auto usages = Usages(mElements);
            std::erase_if(mElements, [&](const Items& element) { return usages[element] == 0; });
        }
        return mElements;
    }

    double Size(const Rows& elements) const {
        const auto usages = Usages(elements);
        double total = 0, size = 0;
        for (const auto& [code, usage] : usages) total += usage;
        for (const auto& [code, usage] : usages) {
            size += (usage + 1) * std::log2(total / usage) + mDb.CalcStdLength(code);
        }
        return size;
    }

private:
    std::map<Items, uint32_t> Usages(const Rows& elements) const {
        std::map<Items, uint32_t> usages;
        for (const ItemSetPtr& row : mDb.GetRows()) {
            Items rest = row->GetValues();
            for (const Items& element : elements) {
                if (!std::ranges::includes(rest, element)) continue;
                usages[element] += row->usageCount;
                for (const Item item : element) std::erase(rest, item);
            }
            for (const Item item : rest) usages[{item}] += row->usageCount;
        }
        return usages;
    }

    bool TryWithout(const Items& element, Rows& elements) const {
        Rows without = elements;
        std::erase(without, element);
        if (IsSmaller(Size(elements), Size(without))) return false;
        elements = without;
        return true;
    }

    void PruneAllBut(const Items& candidate, Rows& elements) const {
        auto usages = Usages(elements);
        Rows list(elements.rbegin(), elements.rend());
        std::ranges::stable_sort(list, {}, [&](const Items& element) {
            return std::pair(usages[element], -std::ssize(element));
        });
        for (const Items& element : list) {
            if (element != candidate) TryWithout(element, elements);
        }
    }

    void AppendDropped(const Rows& before, Rows& list) const {
        auto old = Usages(before), now = Usages(mElements);
        for (const Items& element : mElements) {
            const bool isListed = std::ranges::count(list, element) > 0;
            if (now[element] < old[element] && !isListed) list.push_back(element);
        }
    }

    void PruneDropped(Rows before) {
        Rows list;
        for (AppendDropped(before, list); !list.empty();) {
            const Items element = list.front();
            list.erase(list.begin());
            before = mElements;
            if (!TryWithout(element, mElements) || Usages(before)[element] == 0) continue;
            AppendDropped(before, list);
            auto usages = Usages(mElements);
            std::ranges::stable_sort(list, {}, [&](const Items& e) { return usages[e]; });
        }
    }

    const Database& mDb;
    Rows mElements;
};

/// Random parts of the rows, the frequent ones first.
Rows MakeCandidates(const Rows& rows, const Database& db) {
    std::mt19937 random(1);
    std::set<Items> parts;
    for (Items part : rows) {
        for (; !part.empty(); part.erase(part.begin() + random() % part.size())) parts.insert(part);
    }
    Rows candidates(parts.begin(), parts.end());
    std::ranges::stable_sort(candidates, std::greater(), [&](const Items& items) {
        return db.GetSupport(*db.CreateItemSet(items));
    });
    return candidates;
}

ItemSetCollection::Ptr MakeCollection(const Rows& candidates, const Database& db) {
    ItemSetList sets;
    for (const Items& items : candidates) {
        sets.push_back(db.CreateItemSet(items));
        db.CalcSupport(*sets.back());
        db.CalcStdLength(*sets.back());
    }
    auto collection = std::make_unique<ItemSetCollection>(&db);
    collection->SetNumItemSets(sets.size());
    collection->SetMinSupport(1);
    collection->SetLoadedItemSets(std::move(sets));
    return collection;
}

class DwiskAlgoTest : public testing::Test {
protected:
    std::unique_ptr<DwiskAlgo> Prepare(const std::string& algo, Database& db, const Rows& sets) {
        mCollection = MakeCollection(sets, db);
        auto compressor = DwiskAlgo::CreateAlgo(algo, db.GetDataType());
        compressor->SetOutputDir(mDir.Path());
        compressor->SetTag("t");
        compressor->UseThisStuff(db, *mCollection, db.GetDataType(), CTInitType::Standard, true);
        return compressor;
    }

    TempDir mDir;
    ItemSetCollection::Ptr mCollection;
    ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
};

class PruneStrategyTest : public DwiskAlgoTest, public testing::WithParamInterface<std::string> {};

TEST_P(PruneStrategyTest, DecidesAsAPlainLoopDoes) {
    const PruneStrategy strategy = DwiskAlgo::StringToPruneStrategy(GetParam());
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const Rows rows = RandomRows(seed, 30, 9, 0.6);
        const auto db = MakeDatabase(rows, kAllTypes[seed % 3], /*binned=*/seed % 2 == 0);
        const Rows candidates = MakeCandidates(rows, *db);
        PlainCompressor plain(*db);
        const Rows expected = plain.Compress(candidates, strategy);
        ASSERT_FALSE(expected.empty());

        for (const std::string algo : {"coverfull", "coverpartial"}) {
            if (strategy == PruneStrategy::PreAccept && algo != "coverfull") continue;
            SCOPED_TRACE(Format("%s, seed %d", algo, seed));
            const auto compressor = Prepare(algo, *db, candidates);
            compressor->SetWriteFiles(false);
            compressor->SetPruneStrategy(strategy);
            const auto table = compressor->DoeJeDing(0, 0);
            EXPECT_EQ(ElementsOf(*table), expected);
            EXPECT_NEAR(table->GetCurStats().size, plain.Size(expected), 1e-3);
        }
    }
    EXPECT_THAT(mDir.List(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Strategies, PruneStrategyTest,
                         testing::Values("nop", "pre", "pop", "post"),
                         [](const auto& info) { return info.param; });

const Rows kRows = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 3}, {4}};
const Rows kCandidates = {{0}, {0, 1}, {0, 1, 2}, {0, 3}};

TEST_F(DwiskAlgoTest, EachReportStyleWritesItsOwnFiles) {
    const auto db = MakeDatabase(kRows);
    const auto compressor = Prepare("coverpartial", *db, kCandidates);
    compressor->SetReporting(/*supDelta=*/0, /*cndDelta=*/1, /*onAccept=*/true);
    compressor->SetReportStyle(ReportType::None, ReportType::Snapshot, ReportType::Line);
    const auto table = compressor->DoeJeDing(0, 0);
    db->SetClassDefinition({4, 2});
    compressor->WriteEncodedRowLengthsToFile(*table);

    EXPECT_THAT(mDir.List(), ElementsAre("ct-t-1-4.ct", "ct-t-6.ct", "ct-t-7-0.ct", "ct-t.ctl",
                                         "el-t.txt", "max.sup", "report-t.csv"));
    EXPECT_EQ(mDir.Read("max.sup"), mDir.Path("ct-t-7-0.ct\n"));
    EXPECT_THAT(mDir.Read("report-t.csv"),
                testing::MatchesRegex("minSup;length;numCands;[a-zA-Z;]*;memUsage\n"
                                      "7;0;0;5;0;0;19;[0-9;]*\n"
                                      "6;2;2;4;1;1;13;[0-9;]*\n"
                                      "4;3;3;3;2;2;9;[0-9;]*\n"
                                      "1;0;4;[0-9;]*\n"));
    EXPECT_THAT(mDir.Read("el-t.txt"), StartsWith("0\t2\t1\t1.00\n"));
}

TEST_F(DwiskAlgoTest, TheTableOutlivesTheCompressorAndItsChangeLog) {
    const auto db = MakeDatabase(kRows);
    const auto table = Prepare("coverfull", *db, {})->DoeJeDing(0, 0);
    table->UpdateCTLog();
    EXPECT_EQ(mDir.Read("ct-t.ctl"), "");
}

TEST_F(DwiskAlgoTest, ARunResumedFromASnapshotEndsAsAWholeOneDoes) {
    const auto db = MakeDatabase(kRows);
    const auto whole = Prepare("coverfull", *db, kCandidates);
    whole->SetReportCndDelta(2);
    whole->DoeJeDing(0, 0);
    const std::string expected = mDir.Read("ct-t-1-4.ct");

    const auto resumed = Prepare("coverfull", *db, kCandidates);
    for (int skipped = 0; skipped < 2; ++skipped) mCollection->GetNextItemSet();
    resumed->LoadCodeTable(4, 2);
    resumed->DoeJeDing(2, 4);
    EXPECT_EQ(mDir.Read("ct-t-1-4.ct"), expected);
}

TEST(DwiskAlgoFactoryTest, GoesByTheNamesBeginning) {
    const auto create = [](auto name) { return DwiskAlgo::CreateAlgo(name, ItemSetType::BM128); };
    EXPECT_TRUE(dynamic_cast<CoverFullAlgo*>(create("coverfull").get()));
    EXPECT_TRUE(dynamic_cast<CoverPartial*>(create("single-coverpartial").get()));
    EXPECT_TRUE(dynamic_cast<CoverPartial*>(create("cccoverpartial").get()));
    for (const char* name : {"", "cover", "single-single-coverfull", "parallel-coverfull"}) {
        EXPECT_EQ(create(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace kav::test
