/*
 * Runs the compression loops on small databases and compares the resulting tables, sizes and files
 * with a reference. For the pruning strategies the reference is `PlainCompressor`, which
 * recomputes the whole cover for each question; for the parallel loops it is the classic loop on
 * the same candidates. The fixture owns the output directory and the collection that a compressor
 * reads, and `Prepare` sets up a run in it. The thread count is process-wide state, so tests that
 * depend on it hold a `ScopedThreads` from before the compressor is created until the run is over.
 */
#include <omp.h>

#include <algorithm>
#include <map>
#include <regex>

#include <gmock/gmock.h>

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/dwisk/CoverPartial.h"
#include "blocks/dwisk/DwiskAlgo.h"
#include "blocks/dwisk/ParallelCoverFull.h"
#include "blocks/dwisk/ParallelCoverPartial.h"
#include "qtils/ScopedValue.h"
#include "support/FreshCover.h"
#include "support/SampleCandidates.h"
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

    // Offers the candidates in the given order and keeps one if the table with it is smaller than
    // the table without. The trial is a copy, so a rejected candidate leaves `mElements` as it
    // was.
    Rows Compress(const Rows& candidates, PruneStrategy strategy) {
        for (const Items& candidate : candidates) {
            // Single items need no element, since `Usages` codes whatever is left of a row item by
            // item.
            if (candidate.size() < 2) continue;
            Rows trial = mElements;
            // Goes in before the first shorter element, so the list stays longest first and equal
            // lengths keep their order of arrival: {0, 3} goes behind {0, 1} but before nothing
            // longer.
            const auto isShorter = [&](const Items& e) { return e.size() < candidate.size(); };
            trial.insert(std::ranges::find_if(trial, isShorter), candidate);
            // Pruning before the size check lets a candidate be judged without the elements that
            // it makes superfluous.
            if (strategy == PruneStrategy::PreAccept) PruneAllBut(candidate, trial);
            if (!IsSmaller(Size(trial), Size(mElements))) continue;
            // After the swap `trial` holds the elements from before the acceptance, which
            // `PruneDropped` needs for comparing usages.
            std::swap(mElements, trial);
            if (strategy == PruneStrategy::PostAccept) PruneDropped(trial);
        }
        if (strategy == PruneStrategy::Sanitize) {
            auto usages = Usages(mElements);
            // An element that covers nothing is missing from the map, and `operator[]` then gives
            // it the count 0.
            std::erase_if(mElements, [&](const Items& element) { return usages[element] == 0; });
        }
        return mElements;
    }

    double Size(const Rows& elements) const {
        const auto usages = Usages(elements);
        double total = 0, size = 0;
        for (const auto& [code, usage] : usages) total += usage;
        for (const auto& [code, usage] : usages) {
            // A code used 2 times out of 8 is log2(8 / 2) = 2 bits long. It is charged for its 2
            // uses and once more for its entry in the table, 6 bits, plus the standard length of
            // its items. Codes that no row uses are not in the map and cost nothing.
            size += (usage + 1) * std::log2(total / usage) + mDb.CalcStdLength(code);
        }
        return size;
    }

private:
    // Covers each row greedily in list order, so the order of the elements decides the result.
    // With {0, 1} before {1, 2}, the row {0, 1, 2} takes {0, 1}; then {1, 2} no longer fits and
    // item 2 is coded alone. A row counts as often as its `usageCount` says.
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
        // Removal is refused only if the table with the element is smaller, so on a tie the
        // element goes. A candidate on a tie is not accepted. `elements` changes only on success.
        if (IsSmaller(Size(elements), Size(without))) return false;
        elements = without;
        return true;
    }

    void PruneAllBut(const Items& candidate, Rows& elements) const {
        // The usages are counted once, before any removal, so the order of the attempts does not
        // follow later changes.
        auto usages = Usages(elements);
        // A reversed copy: the loop below edits `elements`, and the stable sort then tries the
        // later of two otherwise equal elements first.
        Rows list(elements.rbegin(), elements.rend());
        std::ranges::stable_sort(list, {}, [&](const Items& element) {
            // Least used first and, at equal usage, the longer first: at one use each, length 3
            // gives -3 and goes before length 2 with -2.
            return std::pair(usages[element], -std::ssize(element));
        });
        for (const Items& element : list) {
            if (element != candidate) TryWithout(element, elements);
        }
    }

    void AppendDropped(const Rows& before, Rows& list) const {
        // An element that was not in the table before has an old usage of 0, which cannot fall, so
        // the candidate just accepted is not put on the list by its own arrival.
        auto old = Usages(before), now = Usages(mElements);
        for (const Items& element : mElements) {
            const bool isListed = std::ranges::count(list, element) > 0;
            if (now[element] < old[element] && !isListed) list.push_back(element);
        }
    }

    void PruneDropped(Rows before) {
        Rows list;
        // The first list is worked through in table order and is sorted by usage only once a
        // removal has changed the cover. An element that was refused may be listed again if a
        // later removal lowers its usage. Elements are added only after a removal, so the loop
        // ends.
        for (AppendDropped(before, list); !list.empty();) {
            const Items element = list.front();
            list.erase(list.begin());
            before = mElements;
            // Taking out an element that covered nothing changes no other usage, so there is
            // nothing to append or sort.
            if (!TryWithout(element, mElements) || Usages(before)[element] == 0) continue;
            AppendDropped(before, list);
            auto usages = Usages(mElements);
            std::ranges::stable_sort(list, {}, [&](const Items& e) { return usages[e]; });
        }
    }

    const Database& mDb;
    Rows mElements;
};

class DwiskAlgoTest : public testing::Test {
protected:
    // Makes a compressor that is ready to run and writes to the fixture's directory under the tag
    // t. The compressor is given a reference to the collection, which the fixture therefore keeps;
    // the next call replaces it, so the earlier run must be over by then.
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
        // Seeds 1, 2 and 3 take the entries 1, 2 and 0 of `kAllTypes`, and seed 2 is the binned
        // one.
        const auto db = MakeDatabase(rows, kAllTypes[seed % 3], /*binned=*/seed % 2 == 0);
        const Rows candidates = MakeCandidates(rows, *db);
        PlainCompressor plain(*db);
        const Rows expected = plain.Compress(candidates, strategy);
        // Two empty tables would agree without showing anything.
        ASSERT_FALSE(expected.empty());

        for (const std::string algo : {"coverfull", "coverpartial"}) {
            // The `coverpartial` loop refuses to prune before acceptance;
            // AFailureInAWorkerEndsTheParallelRunAsAnError expects that failure.
            if (strategy == PruneStrategy::PreAccept && algo != "coverfull") continue;
            SCOPED_TRACE(Format("%s, seed %d", algo, seed));
            const auto compressor = Prepare(algo, *db, candidates);
            compressor->SetWriteFiles(false);
            compressor->SetPruneStrategy(strategy);
            const auto table = compressor->DoeJeDing(0, 0);
            EXPECT_EQ(ElementsOf(*table), expected);
            // The sizes are sums of floating-point logarithms, so they are compared within a
            // tolerance.
            EXPECT_NEAR(table->GetCurStats().size, plain.Size(expected), 1e-3);
        }
    }
    // All runs had file writing switched off, so the directory must still be empty.
    EXPECT_THAT(mDir.List(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Strategies, PruneStrategyTest,
                         testing::Values("nop", "pre", "pop", "post"),
                         [](const auto& info) { return info.param; });

const Rows kRows = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 3}, {4}};
const Rows kCandidates = {{0}, {0, 1}, {0, 1, 2}, {0, 3}};

// Item 0 is in seven of the eight rows, {0, 1} in six, {0, 1, 2} in four and {0, 3} in one. These
// supports are the first numbers of the report lines and of the snapshot names.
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
    // The line end is passed through `Path` so that it closes the expected path.
    EXPECT_EQ(mDir.Read("max.sup"), mDir.Path("ct-t-7-0.ct\n"));
    // The seventh field agrees with the number of codes that cover all rows. Single items alone
    // take 19. With {0, 1} as one code, six rows save one code each, which leaves 13; {0, 1, 2}
    // saves one more in four rows, which leaves 9.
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
    // The compressor is a temporary that is destroyed at the end of this statement, so the table
    // is on its own when its log is updated.
    const auto table = Prepare("coverfull", *db, {})->DoeJeDing(0, 0);
    table->UpdateCTLog();
    EXPECT_EQ(mDir.Read("ct-t.ctl"), "");
}

TEST_F(DwiskAlgoTest, ARunResumedFromASnapshotEndsAsAWholeOneDoes) {
    const auto db = MakeDatabase(kRows);
    const auto whole = Prepare("coverfull", *db, kCandidates);
    whole->SetReportCndDelta(2);
    whole->DoeJeDing(0, 0);
    // Must be read before the second run, which writes a file of the same name in the same
    // directory.
    const std::string expected = mDir.Read("ct-t-1-4.ct");

    const auto resumed = Prepare("coverfull", *db, kCandidates);
    // `Prepare` made a new collection that starts at the first set, so the two candidates already
    // handled are skipped by hand. The run goes on with {0, 1, 2}, whose support is 4; the next
    // two calls take this 4 and the 2 in opposite order.
    for (int skipped = 0; skipped < 2; ++skipped) mCollection->GetNextItemSet();
    resumed->LoadCodeTable(4, 2);
    resumed->DoeJeDing(2, 4);
    EXPECT_EQ(mDir.Read("ct-t-1-4.ct"), expected);
}

/// The thread count of the process, for as long as it lives.
class ScopedThreads {
public:
    // The old count is saved before `Set` overwrites it, and the destructor gives it back to both
    // the program and OpenMP.
    explicit ScopedThreads(uint32_t count) : mSaved(Zaro::sNumThreads) { Set(count); }
    ~ScopedThreads() { Set(mSaved); }

private:
    static void Set(uint32_t count) {
        Zaro::sNumThreads = count;
        omp_set_num_threads(static_cast<int>(count));
    }

    uint32_t mSaved;
};

/// What a run leaves in its directory, and the final table's file. The report lines lose their
/// last two fields, the seconds and the memory, and the paths lose the directory.
std::map<std::string, std::string> Outcome(DwiskAlgo& compressor, const TempDir& dir) {
    std::map<std::string, std::string> files;
    // The run comes first, because the directory is listed for what it has written.
    const auto table = compressor.DoeJeDing(0, 0);
    files["final"] = table->ToFileText();
    for (const std::string& name : dir.List()) {
        std::string content = dir.Read(name);
        // Each run has a directory of its own, so a path left at the start of a file would make
        // equal runs differ.
        if (content.starts_with(dir.Path())) content.erase(0, dir.Path().size());
        if (name.ends_with(".csv")) {
            // Cuts the end of every line: `1;0;4;12;300` becomes `1;0;4`. Time and memory differ
            // from run to run.
            content = std::regex_replace(content, std::regex(";[^;\n]*;[^;\n]*\n"), "\n");
        }
        files[name] = content;
    }
    return files;
}

// The seed makes the rows and also decides on binning: databases of even seeds are binned.
struct ParallelCase {
    uint32_t seed;
    const char* strategy;
    ReportSteps reporting;
};

class ParallelCoverPartialTest : public DwiskAlgoTest,
                                 public testing::WithParamInterface<ParallelCase> {
protected:
    std::map<std::string, std::string> Compress(const std::string& algo, Database& db,
                                                const Rows& candidates) {
        // A new directory for each run keeps files of an earlier one out of the outcome. It is
        // declared before the compressor and so is removed after it.
        const TempDir dir;
        mCollection = MakeCollection(candidates, db);
        auto compressor = DwiskAlgo::CreateAlgo(algo, db.GetDataType());
        compressor->SetOutputDir(dir.Path());
        compressor->SetTag("t");
        compressor->UseThisStuff(db, *mCollection, db.GetDataType(), CTInitType::Standard, true);
        compressor->SetPruneStrategy(DwiskAlgo::StringToPruneStrategy(GetParam().strategy));
        const ReportSteps& steps = GetParam().reporting;
        compressor->SetReporting(steps.supDelta, steps.cndDelta, steps.onAccept);
        compressor->SetReportStyle(ReportType::All, ReportType::All, ReportType::All);
        return Outcome(*compressor, dir);
    }
};

// Enough rows and candidates that the threads overtake each other, accept out of turn and take
// decisions back.
TEST_P(ParallelCoverPartialTest, LeavesTheFilesOfTheClassicLoop) {
    const uint32_t seed = GetParam().seed;
    const Rows rows = RandomRows(seed, 120, 12, 0.5);
    // One thread more than there are processors, so that some thread has to wait in the middle of
    // its work.
    const uint32_t manyThreads = static_cast<uint32_t>(omp_get_num_procs()) + 1;
    for (const ItemSetType type : kAllTypes) {
        const auto db = MakeDatabase(rows, type, /*binned=*/seed % 2 == 0);
        const Rows candidates = MakeCandidates(rows, *db);
        const auto expected = Compress("coverpartial", *db, candidates);
        // Makes sure that the run left files to compare besides the final table.
        ASSERT_GT(expected.size(), 3u);
        for (const uint32_t threads : {1u, 2u, 3u, 8u, manyThreads}) {
            const ScopedThreads scope(threads);
            // The threads interleave differently each time, so one matching run would show little.
            for (int repeat = 0; repeat < 3; ++repeat) {
                SCOPED_TRACE(
                    Format("type %d, %d threads, run %d", static_cast<int>(type), threads, repeat));
                EXPECT_EQ(Compress("parallel-coverpartial", *db, candidates), expected);
            }
        }
    }
}

// The seeds differ, which makes the test names unique, such as nop1 and post6, as GoogleTest
// requires. The last three cases also write reports while the run is under way.
INSTANTIATE_TEST_SUITE_P(
    Strategies, ParallelCoverPartialTest,
    testing::Values(ParallelCase{1, "nop", {}}, ParallelCase{2, "pop", {}},
                    ParallelCase{3, "post", {}}, ParallelCase{4, "pop", {5, 40, true}},
                    ParallelCase{5, "nop", {3, 0, false}}, ParallelCase{6, "post", {0, 25, true}}),
    [](const auto& info) { return Format("%s%d", info.param.strategy, info.param.seed); });

TEST_F(DwiskAlgoTest, AParallelRunWithOneThreadRechecksNothing) {
    const ScopedThreads scope(1);
    const Rows rows = RandomRows(7, 60, 9, 0.5);
    const auto db = MakeDatabase(rows);
    const auto compressor = Prepare("parallel-coverpartial", *db, MakeCandidates(rows, *db));
    compressor->SetWriteFiles(false);
    compressor->SetPruneStrategy(PruneStrategy::PostAccept);
    // Sets must have been accepted, or there would have been no changed table to recheck against.
    ASSERT_GT(compressor->DoeJeDing(0, 0)->GetNumSets(), 0u);
    // A cast to a reference throws if the factory has made another class, so the count cannot come
    // from the wrong loop.
    EXPECT_EQ(dynamic_cast<ParallelCoverPartial&>(*compressor).GetRecheckCount(), 0u);
}

// Many more candidates than are read ahead, so that the reading goes on beside the work, and the
// candidates that are done with are let go of on the way.
TEST_F(DwiskAlgoTest, AParallelRunOverALongCollectionEndsWithTheClassicTable) {
    constexpr Item kNumItems = 30;
    const Rows rows = RandomRows(10, 200, kNumItems, 0.5);
    const auto db = MakeDatabase(rows);
    Rows candidates;
    // Builds every set of three and of four out of 30 items, 4060 + 27405 = 31465 in all. Those
    // without support are erased below, and more than 25000 must be left.
    for (Item a = 0; a < kNumItems; ++a) {
        for (Item b = a + 1; b < kNumItems; ++b) {
            for (Item c = b + 1; c < kNumItems; ++c) {
                candidates.push_back({a, b, c});
                for (Item d = c + 1; d < kNumItems; ++d) candidates.push_back({a, b, c, d});
            }
        }
    }
    std::erase_if(candidates,
                  [&](const Items& set) { return db->GetSupport(*db->CreateItemSet(set)) == 0; });
    // In no order, so that sets are taken up to the end.
    std::ranges::shuffle(candidates, std::mt19937(10));
    ASSERT_GT(candidates.size(), 25'000u);
    const auto compress = [&](const std::string& algo) {
        const auto compressor = Prepare(algo, *db, candidates);
        compressor->SetWriteFiles(false);
        compressor->SetPruneStrategy(PruneStrategy::PostAccept);
        return compressor->DoeJeDing(0, 0)->ToFileText();
    };
    // The prefix keeps the reference on the one-thread loop, whatever thread count the process
    // has.
    const std::string expected = compress("single-coverpartial");
    for (const uint32_t threads : {2u, 4u, 8u}) {
        const ScopedThreads scope(threads);
        EXPECT_EQ(compress("parallel-coverpartial"), expected) << threads << " threads";
    }
}

TEST_F(DwiskAlgoTest, AFailureInAWorkerEndsTheParallelRunAsAnError) {
    // With several threads the name `coverpartial` gives the parallel loop. An exception may not
    // leave an OpenMP region, so the failure has to be carried over to the calling thread to
    // arrive here.
    const ScopedThreads scope(4);
    const Rows rows = RandomRows(8, 60, 9, 0.5);
    const auto db = MakeDatabase(rows);
    const auto compressor = Prepare("coverpartial", *db, MakeCandidates(rows, *db));
    compressor->SetPruneStrategy(PruneStrategy::PreAccept);
    EXPECT_THROW(
        {
            try {
                compressor->DoeJeDing(0, 0);
            } catch (const Failure& failure) {
                EXPECT_STREQ(failure.what(), "Pre-pruning not supported.");
                // Thrown again after the text is checked, so that `EXPECT_THROW` still sees it.
                throw;
            }
        },
        Failure);
}

TEST_F(DwiskAlgoTest, ATableThatCannotBeCopiedSaysHowToRunOnOneThread) {
    const ScopedThreads scope(2);
    const auto db = MakeDatabase(kRows);
    const auto compressor = Prepare("coverpartial-orderly-length", *db, kCandidates);
    try {
        compressor->DoeJeDing(0, 0);
        // Reached only if the run succeeds; `FAIL` then ends the test.
        FAIL() << "a table was copied";
    } catch (const Failure& failure) {
        EXPECT_THAT(failure.GetContext(), testing::HasSubstr("single-"));
    }
}

TEST_F(DwiskAlgoTest, TheParallelCoverFullLoopDecidesAsTheClassicOne) {
    const Rows rows = RandomRows(9, 80, 10, 0.5);
    const auto db = MakeDatabase(rows, ItemSetType::BAI32);
    const Rows candidates = MakeCandidates(rows, *db);
    const auto classic = Prepare("coverfull", *db, candidates);
    classic->SetWriteFiles(false);
    classic->SetPruneStrategy(PruneStrategy::PostAccept);
    const auto expected = classic->DoeJeDing(0, 0);
    for (const uint32_t threads : {1u, 3u, 8u}) {
        const ScopedThreads scope(threads);
        // Each thread's copy of the table must measure as the table that it copies.
        for (const CTInitType init : {CTInitType::Standard, CTInitType::Empty}) {
            SCOPED_TRACE(Format("%d threads, start %d", threads, static_cast<int>(init)));
            // A run reads through its collection, so each one gets a new collection with the same
            // candidates.
            mCollection = MakeCollection(candidates, *db);
            // Built directly, as the factory has no name for this loop and returns null for
            // `parallel-coverfull`.
            ParallelCoverFull parallel(CodeTable::Create("coverfull", db->GetDataType()));
            parallel.UseThisStuff(*db, *mCollection, db->GetDataType(), init, true);
            parallel.SetWriteFiles(false);
            parallel.SetPruneStrategy(PruneStrategy::PostAccept);
            const auto table = parallel.DoeJeDing(0, 0);
            EXPECT_EQ(table->ToFileText(), expected->ToFileText());
            // A run that starts empty leaves the standard code table out of its size, while the
            // reference counts it; the difference is taken off before comparing.
            const double uncounted = init == CTInitType::Empty ? db->GetStdCtSize() : 0;
            EXPECT_NEAR(table->GetCurStats().size, expected->GetCurStats().size - uncounted, 1e-6);
        }
    }
}

TEST(DwiskAlgoFactoryTest, GoesByTheNamesBeginning) {
    const auto create = [](auto name) { return DwiskAlgo::CreateAlgo(name, ItemSetType::BM128); };
    EXPECT_TRUE(dynamic_cast<CoverFullAlgo*>(create("coverfull").get()));
    EXPECT_TRUE(dynamic_cast<CoverPartial*>(create("single-coverpartial").get()));
    EXPECT_TRUE(dynamic_cast<CoverPartial*>(create("cccoverpartial").get()));
    EXPECT_TRUE(dynamic_cast<ParallelCoverPartial*>(create("parallel-coverpartial").get()));
    // None of these names is known, and the factory answers with null instead of throwing.
    // `single-` is accepted once only, and after `parallel-` nothing but `coverpartial` itself is.
    for (const char* name : {"", "cover", "single-single-coverfull", "parallel-coverfull",
                             "parallel-coverpartial-", "parallel-cccoverpartial"}) {
        EXPECT_EQ(create(name), nullptr) << name;
    }
}

TEST(DwiskAlgoFactoryTest, TakesTheParallelLoopForTheCoverPartialNamesOnSeveralThreads) {
    const ScopedThreads scope(4);
    const auto create = [](auto name) { return DwiskAlgo::CreateAlgo(name, ItemSetType::BM128); };
    for (const char* name : {"coverpartial", "cccoverpartial", "parallel-coverpartial"}) {
        EXPECT_TRUE(dynamic_cast<ParallelCoverPartial*>(create(name).get())) << name;
    }
    // Even on four threads these keep to other loops: the first by its prefix, the second because
    // it has two c's at the start and not three, and the last because it is not a `coverpartial`
    // name.
    for (const char* name : {"single-coverpartial", "ccoverpartial", "coverfull"}) {
        EXPECT_FALSE(dynamic_cast<ParallelCoverPartial*>(create(name).get())) << name;
    }
}

}  // namespace
}  // namespace kav::test
