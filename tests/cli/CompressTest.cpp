// The main road, from a configuration to a code table.

#include <filesystem>
#include <future>
#include <regex>

#include <gmock/gmock.h>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/FileUtils.h"
#include "qtils/Format.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/Workbench.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

// Every line ends in a newline, so tests append further settings directly. A key given again later
// replaces the earlier value: cases below add a second iscname or prunestrategy and expect the run
// to follow it. There is no dbname here, so the database is taken from the first part of iscname.
const std::string kCompress =
    "taskclass = main\ncommand = compress\niscname = tictactoe-all-20d\n"
    "algo = coverpartial\nprunestrategy = pop\n";

// A limit of 1 leaves too little room to mine in memory in one go, so the run is driven through
// chunks. The chunk test below checks this for tictactoe-all-5d, where at least two chunks must be
// made.
const std::string kThroughChunks = "internalmineto = memory\nmaxmemusage = 1\n";

// The strings are compared whole, so a shift of one in a single number fails. The last number is
// the sum of the two before it: 23663 + 4588 = 28251 with pop, and 24249 + 6161 = 30410 with nop.
TEST(CompressTest, ReachesTheKnownSizesOfTheExampleDatabase) {
    const Workbench bench;
    const std::string all = kCompress + "iscname = tictactoe-all-1d\n";
    EXPECT_EQ(ResultOf(bench.RunOk(all)), "(20a,156u,3472,23663,4588,28251)");
    EXPECT_EQ(ResultOf(bench.RunOk(all + "prunestrategy = nop")),
              "(15a,226u,3275,24249,6161,30410)");
}

// The reference is a run with default settings at the same support. Each variant gets a Workbench
// of its own, since in a shared one the later runs would open the collection that the first had
// kept, and their own way of mining would go untried.
TEST(CompressTest, TheResultDependsOnNoRepresentationAndNoWayOfMining) {
    const std::string base = kCompress + "iscname = tictactoe-all-5d\n";
    const std::string expected = ResultOf(Workbench().RunOk(base));
    for (const std::string& variant : std::vector<std::string>{
             "datatype = uint16\niscStoreType = isc", "datatype = bai32\nloadall = 1",
             "internalmineto = memory", kThroughChunks}) {
        EXPECT_EQ(ResultOf(Workbench().RunOk(base + variant)), expected) << variant;
    }
}

/// The number in the progress line "Finished mining N <what>".
uint64_t CountMined(const Outcome& outcome, const std::string& what) {
    // The match holds iterators into outcome.out, so that string has to stay alive and unchanged
    // until the number has been taken out of it.
    std::smatch match;
    const std::regex line("Finished mining ([0-9]+) " + what);
    // Zero also stands for a line that was not printed. The test below still notices: 0 chunks is
    // under its lower bound of 2, and 0 sets is less than the 2000 that two chunks call for.
    if (!std::regex_search(outcome.out, match, line)) return 0;
    return std::stoull(match[1]);
}

TEST(CompressTest, WithoutRoomToMineAChunkStillHoldsThousandsOfSets) {
    const Outcome outcome =
        Workbench().RunOk(kCompress + "iscname = tictactoe-all-5d\n" + kThroughChunks);
    const uint64_t chunks = CountMined(outcome, "chunks");
    EXPECT_GE(chunks, 2u) << outcome;
    // This bounds the average, not each chunk: 3 chunks need at least 3000 sets in all. A run that
    // closed a chunk after every few sets, because memory is over its limit from the start, would
    // fail here.
    EXPECT_LE(chunks * 1000, CountMined(outcome, "ItemSets")) << outcome;
}

TEST(CompressTest, FillsTheRunDirectory) {
    const Workbench bench;
    const Outcome outcome = bench.RunOk(kCompress + "verbosity = 0");
    EXPECT_THAT(outcome.out, Not(testing::ContainsRegex("::|Progress|Candidates")));

    // This bench has had one run, so there is one time.log to find. Its directory, with the
    // closing slash, is the prefix for the checks that follow.
    const std::string directory = FileUtils::DirName(bench.FindOne("xps/*/time.log"));
    // ASSERT rather than EXPECT, because the next line counts 15 characters back from the end. On
    // a shorter string the unsigned subtraction would wrap round and substr would throw.
    ASSERT_THAT(directory, MatchesRegex("xps/compress/tictactoe-all-20d-pop-[0-9]{14}/"));
    // The last 15 characters are the 14 digits and the slash, so "...-pop-12345678901234/" gives
    // "12345678901234". The names of the configuration copy, the tables and the report repeat this
    // stamp.
    const std::string stamp = directory.substr(directory.size() - 15, 14);
    const std::string tag = "tictactoe-all-20d-pop-" + stamp;
    std::vector<std::string> names = bench.Find(directory + "*");
    for (std::string& name : names) name = FileUtils::BaseName(name);
    // ElementsAre wants exactly these names, so a stray file fails as well. They stand in byte
    // order: "_" comes before the small letters and "-" before ".", which puts the .ctl after both
    // tables. The table names carry a support, from 626 down to 20, the minimum support in the
    // collection's name.
    EXPECT_THAT(names,
                ElementsAre("__orvex beta cccp bm128 pop", "compress-" + stamp + ".conf",
                            MatchesRegex("ct-" + tag + "-20-[0-9]+.ct"), "ct-" + tag + "-626-0.ct",
                            "ct-" + tag + ".ctl", "max.sup", "report-" + tag + ".csv", "time.log"));
    EXPECT_THAT(bench.ReadOne(directory + "*.conf"), HasSubstr("tictactoe-all-20d"));
}

TEST(CompressTest, AMinedCollectionIsKeptStoredOrDropped) {
    const std::string manySets = kThroughChunks + "iscname = tictactoe-all-5d\n";
    // An empty iscifmined counts as the default, keep. Mining to memory leaves no file for 20d
    // unless store asks for one. The manySets cases go through chunks, though, and end with a
    // collection file as an ordinary run does, which zap then has to remove.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {"xps/compress/tictactoe-all-20d.bisc"}},
        {"iscifmined = keep", {"xps/compress/tictactoe-all-20d.bisc"}},
        {"iscifmined =", {"xps/compress/tictactoe-all-20d.bisc"}},
        {"iscStoreType = isc", {"xps/compress/tictactoe-all-20d.isc"}},
        {"iscname = tictactoe-all-20d.isc", {"xps/compress/tictactoe-all-20d.isc"}},
        {"iscifmined = store", {"data/candidates/tictactoe-all-20d.bisc"}},
        {"iscifmined = zap", {}},
        {"internalmineto = memory", {}},
        {"internalmineto = memory\niscifmined = store", {"data/candidates/tictactoe-all-20d.bisc"}},
        {manySets, {"xps/compress/tictactoe-all-5d.bisc"}},
        {manySets + "iscifmined = store\niscStoreType = isc",
         {"data/candidates/tictactoe-all-5d.isc"}},
        {manySets + "iscifmined = zap", {}},
    };
    for (const auto& [settings, files] : cases) {
        SCOPED_TRACE(settings);
        const Workbench bench;
        const std::string result = ResultOf(bench.RunOk(kCompress + settings));
        // The pattern covers .isc and .bisc in every directory of the bench, so a collection of
        // the wrong type or in the wrong place fails too.
        EXPECT_EQ(bench.Find("*.*isc"), files);
        if (files.empty()) continue;

        // This run finds the collection instead of mining it, so its zap must leave the file
        // alone: iscifmined governs only what a run has mined itself. The newline in front is
        // needed because the case texts do not end in one.
        const Outcome again = bench.RunOk(kCompress + settings + "\niscifmined = zap");
        EXPECT_TRUE(again.Printed(" * Retrieved:")) << again;
        EXPECT_EQ(ResultOf(again), result);
        EXPECT_EQ(bench.Find("*.*isc"), files);
    }
}

// A binned database may count more rows than the largest signed number; the table says so.
TEST(CompressTest, ATableWritesCountsBeyondTheLargestSignedNumber) {
    const Workbench bench;
    // The figures agree with one another: item 0 is in both rows, 2 + 2999999999 = 3000000001
    // times, item 1 twice, and the rows hold 2 * 2 + 2999999999 = 3000000003 items. A signed
    // 32-bit number ends at 2147483647 and would show 3000000001 as -1294967295.
    bench.Write("data/datasets/big.db",
                "kav-1.6\nmi: nR=2 nT=3000000001 nI=3000000003 aS=2 sS=0.00000 mL=2 b?=1 c?=0 "
                "tid?=0\nab: 0 1\nac: 3000000001 2\nar: 1 1\n2: 0 1 (2)\n1: 0 (2999999999)\n");
    bench.RunOk(kCompress + "iscname = big-all-1d");
    EXPECT_THAT(bench.ReadOne("xps/compress/big-*/ct-*-3000000001-0.ct"),
                EndsWith("\n0 (3000000001,3000000001)\n1 (2,2)\n"));
}

// Any other word kept the collection, where every later run of that name would take it.
TEST(CompressTest, WhatBecomesOfAMinedCollectionIsOneOfTheWords) {
    // These are near misses: swapped letters, other capitals, and a good word with more text after
    // it. The value must therefore match as a whole and in its exact case.
    for (const std::string word : {"zpa", "ZAP", "Zap", "zap please", "Store"}) {
        SCOPED_TRACE(word);
        const Outcome outcome = Workbench().ExpectRefusedBeforeReading(
            kCompress + "iscifmined = " + word, " ! Unknown iscifmined: " + word + "\n");
        EXPECT_THAT(outcome.err, HasSubstr("iscifmined = " + word + "; allowed: keep, store, zap"));
    }
}

// The main road reads it as every yes/no setting is read, as compress_ng does.
TEST(CompressTest, LoadAllIsAYesOrNoSetting) {
    const Workbench bench;
    // The collection is stored first so that the runs in the loop open it from a file, where
    // loadall makes the difference between "(resident)" and "(hd)".
    bench.RunOk(kCompress + "iscifmined = store");
    const std::pair<std::string, std::string> cases[] = {
        {"1", "(resident)"}, {"yes", "(resident)"}, {"0", "(hd)"}, {"off", "(hd)"}};
    for (const auto& [word, loaded] : cases) {
        EXPECT_THAT(bench.RunOk(kCompress + "loadall = " + word).out, HasSubstr("7199 " + loaded))
            << word;
    }
}

TEST(CompressTest, WarnsOfACollectionMinedFromAnotherDatabase) {
    for (const std::string type : {"bisc", "isc"}) {
        SCOPED_TRACE(type);
        const Workbench bench;
        std::string rows;
        // Rows 0, 3, 6 and so on are "1 4 7", 10 of the 30, which is short of the minimum support
        // of 20. The other 20 rows are "0 3 6", so the collection holds just the 7 non-empty
        // subsets of that row.
        for (int row = 0; row < 30; ++row) rows += row % 3 == 0 ? "1 4 7\n" : "0 3 6\n";
        bench.Write("data/datasets/other.dat", rows);
        const std::string stored = kCompress + "iscifmined = store\niscStoreType = " + type + "\n";
        bench.RunOk(stored + "iscname = other-all-20d\ndbname = other.dat");
        // The %s is the first part of the collection's name. It is filled in twice below: with
        // "other" for the collection asked for by name, and with "tictactoe" for the copy that
        // bears that database's name.
        const std::string warning = " ** WARNING : %s-all-20d." + type +
                                    " was mined from the database 'other', not from 'tictactoe' **";

        // On purpose, as `dbname` says.
        const Outcome meant =
            bench.RunOk(kCompress + "iscname = other-all-20d\ndbname = tictactoe");
        EXPECT_TRUE(meant.Printed(Format(warning, "other"))) << meant;

        const std::string own = "data/candidates/tictactoe-all-20d." + type;
        // The copy has the name that a run on tictactoe looks for, while its contents still name
        // the other database. Comparing file names would let it pass, so the warning has to come
        // from the name stored inside.
        std::filesystem::copy_file(bench.Path("data/candidates/other-all-20d." + type),
                                   bench.Path(own));
        const Outcome taken = bench.RunOk(kCompress);
        EXPECT_TRUE(taken.Printed(Format(warning, "tictactoe"))) << taken;

        // Without this removal the next run would open the foreign copy again instead of mining.
        // Afterwards the collection is mined from tictactoe itself, and the run that retrieves it
        // must not warn.
        std::filesystem::remove(bench.Path(own));
        bench.RunOk(stored);
        const Outcome again = bench.RunOk(kCompress);
        EXPECT_TRUE(again.Printed(" * Retrieved:")) << again;
        EXPECT_FALSE(again.Printed("WARNING")) << again;
    }
}

TEST(CompressTest, ComparesTheDatabaseNamesWithoutDirectoryOrExtension) {
    // The flag says whether a warning is due. What is left after cutting off directory and
    // extension must match as a whole, so "tictactoe2" and "tic" differ from "tictactoe". The name
    // "unknown" brings no warning.
    const std::pair<std::string, bool> cases[] = {
        {"tictactoe", false}, {"tictactoe.db", false}, {"/elsewhere/datasets/tictactoe.dat", false},
        {"unknown", false},   {"tictactoe2", true},    {"datasets/tic.db", true},
    };
    for (const auto& [name, warns] : cases) {
        const Workbench bench;
        // One set written by hand is enough, since the run has only to open the file. It is found
        // as .isc although the default type is bisc.
        bench.Write("data/candidates/tictactoe-all-20d.isc",
                    "kavfis-1.3\nmi: numSets=1 minSup=20 maxLen=1 sepRows=0 iscOrder=d "
                    "patType=all dbName=" +
                        name + "\n1: 28 (626)\n");
        const Outcome outcome = bench.RunOk(kCompress);
        EXPECT_EQ(outcome.Printed("was mined from the database '" + name + "'"), warns) << outcome;
    }
}

TEST(CompressTest, RunsSideBySideDoNotDisturbOneAnother) {
    constexpr size_t kNumRuns = 8;
    const std::string expected = ResultOf(Workbench().RunOk(kCompress));
    // All runs of a round name the same collection, so they meet over mining it, writing it and,
    // with zap, removing it.
    for (const char* ifMined : {"keep", "zap", "store"}) {
        SCOPED_TRACE(ifMined);
        const Workbench bench;
        bench.Write("run.conf", kCompress + "iscifmined = " + ifMined);
        // Declared after bench, the futures are destroyed before it, and a future from std::async
        // waits in its destructor for its run to end. The reference to bench in the lambda thus
        // stays valid for as long as a run uses it.
        std::vector<std::future<Outcome>> runs(kNumRuns);
        for (auto& run : runs) {
            // std::launch::async starts every run in a thread of its own. The default policy may
            // put a call off until get(), and the runs would then follow one another without ever
            // meeting.
            run = std::async(std::launch::async, [&] { return bench.RunProgram({"run.conf"}); });
        }
        for (auto& run : runs) {
            const Outcome outcome = run.get();
            EXPECT_EQ(outcome.status, 0) << outcome;
            EXPECT_EQ(ResultOf(outcome), expected);
        }
        // Eight of these files mean that no two runs shared a directory, although they start
        // almost together.
        EXPECT_THAT(bench.Find("xps/*/time.log"), SizeIs(kNumRuns));
        // Names with a leading dot belong to work in progress, such as the ".kav-*" that the next
        // test waits for. None may be left once all runs have ended.
        EXPECT_THAT(bench.Find("*/.*"), IsEmpty());
    }
}

TEST(CompressTest, AKilledRunLeavesNoPartOfACollectionOrTableBehind) {
    const std::string settings = kCompress + "iscname = tictactoe-all-1d\niscifmined = store\n";
    const Workbench fresh;
    const std::string expected = ResultOf(fresh.RunOk(settings));
    const std::string stored = "data/candidates/tictactoe-all-1d.bisc";
    // A run left to finish on its own bench supplies the exact bytes of the collection, with which
    // the remains of the killed runs are compared.
    const std::string collection = fresh.Read(stored);
    ScopedValue<uint8_t> quiet(Zaro::sOutputLevel, 0);
    // While mining, after the first snapshot, and after the last.
    for (const char* moment : {"*/.kav-*/*", "*/ct-*-0.ct", "*/max.sup"}) {
        SCOPED_TRACE(moment);
        const Workbench bench;
        bench.Write("run.conf", settings);
        // A status of -1 stands for a run that was ended from outside. One that finished before
        // its moment came would return its own status and fail here, instead of passing without
        // having been killed.
        EXPECT_EQ(bench.RunProgramKilledAt({"run.conf"}, moment).status, -1);

        // Whatever a later run could take for a result is whole.
        for (const std::string& name : bench.Find("*.*isc")) {
            // A run killed while mining may leave no collection, and then there is nothing to
            // compare. One that is there must have its final name and be whole to the last byte.
            EXPECT_EQ(name, stored);
            EXPECT_EQ(bench.Read(name), collection);
        }
        auto db = Database::ReadDatabase(bench.Path("data/datasets/tictactoe.db"));
        // The tables present depend on the moment of the kill, so they are not compared with known
        // text. Each has to load against the database without a failure.
        for (const std::string& name : bench.Find("xps/compress/*.ct")) {
            EXPECT_EQ(FailureOf([&] { CodeTable::LoadCodeTable(bench.Path(name), *db); }),
                      "no failure")
                << name;
        }
        // The same bench is used again, so this run starts among the remains of the killed one and
        // must still reach the usual result.
        EXPECT_EQ(ResultOf(bench.RunOk(settings)), expected);
    }
}

TEST(CompressTest, OddDatabasesCompressWithTheUsersOwnItemNumbers) {
    // In the first case all five rows are the pair 1 2, which one set covers with the counts
    // (5,5). 65535 is the largest unsigned 16-bit number. The table lines must show the items as
    // the user wrote them, not numbered anew from zero.
    const struct {
        const char* rows;
        const char* result;
        const char* tableLine;
    } cases[] = {
        {"1 2\n1 2\n1 2\n1 2\n1 2\n", "(0a,1u,5,0,2,2)", "\n1 2 (5,5)"},
        {"7\n", "(1a,0u,1,0,0,0)", "\n7 (1,1)"},
        {"3 65535\n3 65535\n", "(0a,1u,2,0,2,2)", "\n3 65535 (2,2)"},
    };
    for (const auto& odd : cases) {
        for (const std::string algo : {"coverfull", "coverpartial"}) {
            SCOPED_TRACE(algo + " " + odd.rows);
            const Workbench bench;
            bench.Write("data/datasets/odd.dat", odd.rows);
            const Outcome outcome =
                bench.RunOk(kCompress + "dbname = odd.dat\niscname = odd-all-1d\nalgo = " + algo);
            EXPECT_EQ(ResultOf(outcome), odd.result);
            // The class [1-9] passes over tables whose name ends in -0. For the single row "7" the
            // highest support is 1 as well, so the starting table could otherwise match too.
            EXPECT_THAT(bench.ReadOne("*/ct-*-1-[1-9].ct"), HasSubstr(odd.tableLine));
        }
    }
}

// The table of single items is left out of the start and of every later size alike.
TEST(CompressTest, AnEmptyStartWritesTheSameTableAndEveryTablePrintsTheSameLines) {
    const Workbench standard;
    standard.RunOk(kCompress);
    const std::string finalTable = "xps/compress/*-pop-*-20-*.ct";
    const std::string expected = standard.ReadOne(finalTable);
    std::string lines;
    for (const char* algo : {"coverpartial", "coverfull", "coverpartial-basic"}) {
        SCOPED_TRACE(algo);
        const Workbench bench;
        const Outcome outcome = bench.RunOk(kCompress + "initct = no\nalgo = " + algo);
        EXPECT_EQ(bench.ReadOne(finalTable), expected);
        // The example has 958 rows of 10 items over an alphabet of 29, hence 29a and 9580. With
        // the table's own share at 0, the total equals the 45977 before it.
        EXPECT_EQ(StartOf(outcome), "(29a,0u,9580,45977,0,45977)");
        // The first algorithm's lines become the reference for the other two. The standard run
        // serves only for the table itself, since its lines come from a start that was not empty.
        if (lines.empty()) lines = ResultOf(outcome);
        EXPECT_EQ(ResultOf(outcome), lines);
    }
}

TEST(CompressTest, WithoutCandidatesTheTableStaysAsItIs) {
    const Workbench bench;
    // The database has 958 rows, so no set can reach a support of 959 and there is nothing to try.
    // The result then repeats the 29a, 0u and 9580 of the start.
    const Outcome outcome = bench.RunOk(kCompress + "iscname = tictactoe-all-959d");
    EXPECT_THAT(ResultOf(outcome), testing::StartsWith("(29a,0u,9580,45977,"));
    EXPECT_THAT(bench.ReadOne("*/max.sup"), EndsWith("-959-0.ct\n"));
}

// The failure itself goes to standard output and its context, the setting with the values allowed,
// to standard error. The broken line is appended after the good one of the same key and so
// replaces it.
TEST(CompressTest, SaysWhatIsWrongWithAConfiguration) {
    const struct {
        const char* setting;
        const char* message;
        const char* context;
    } cases[] = {
        {"dbname = nope", "Unable to retrieve nope from repository directories.", ""},
        {"algo = nope", "KavMain::DoCompress - Unknown algorithm.",
         "algo = nope; allowed: coverfull, coverpartial, "},
        {"prunestrategy = POP", "Unknown Pruning Strategy: POP", "allowed: nop, pop, pre, post"},
        {"numthreads = four", "Setting 'numthreads' needs a number", "kavorvex: numthreads = four"},
        {"command = nope", "MainTH :: Unable to handle task `nope`", "allowed: analysedb"},
        {"datatype = BM128", "Unknown datatype: BM128", "datatype = BM128; allowed: uint16, bai"},
    };
    for (const auto& broken : cases) {
        const Outcome outcome = Workbench().Run(kCompress + broken.setting);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_THAT(outcome.out, HasSubstr(broken.message));
        EXPECT_THAT(outcome.err, HasSubstr(broken.context));
    }
}

TEST(CompressTest, RefusesABadSettingBeforeItReadsOrMinesAnything) {
    std::string withoutStrategy = kCompress;
    // Given a position alone, erase cuts to the end of the string. Only prunestrategy goes,
    // because it is the last line of kCompress; a key added behind it would vanish as well.
    withoutStrategy.erase(withoutStrategy.find("prunestrategy"));
    const std::string needsCoverFull = "prunestrategy = pre needs algo = coverfull";
    // A case that omits its context leaves that string empty, and HasSubstr then accepts any text.
    // Numbers must be plain decimal and stand alone: separators, prefixes such as 0x, and units
    // are refused. "1e3" for verbosity is a number, but 1000 is beyond 255.
    const struct {
        std::string settings, message, context;
    } cases[] = {
        {kCompress + "algo = coverpartail", " ! KavMain::DoCompress - Unknown algorithm.\n"},
        {withoutStrategy, "Fatal: Required key 'prunestrategy' not found in config file."},
        {kCompress + "prunestrategy = prx", "Unknown Pruning Strategy: prx"},
        {kCompress + "prunestrategy = pre", " ! GetPrePruneList - Not implemented.\n",
         needsCoverFull},
        {kCompress + "prunestrategy = pre\nalgo = ccoverpartial", " ! GetPrePruneList - This"},
        {kCompress + "prunestrategy = pre\nalgo = coverpartial-basic", " ! CommitAllDels - This"},
        {kCompress + "prunestrategy = pre\nalgo = parallel-coverpartial",
         "Pre-pruning not supported.", needsCoverFull},
        {kCompress + "numthreads = 2\nalgo = coverpartial-basic",
         " ! CodeTable - This code table does not",
         "code table coverpartial-basic runs on one thread; put \"single-\" before its name"},
        {kCompress + "numthreads = 2\nalgo = coverpartial-orderly", " ! Clone - Not"},
        {kCompress + "numthreads = 2\nalgo = coverpartial-reorderly", "Clone not implemented!"},
        {kCompress + "reportcndwhat = x", "StringToReportType - Unknown report type: x\n",
         "reportcndwhat = x"},
        {kCompress + "reportsup = lots", "Setting 'reportsup' needs a number",
         "kavorvex: reportsup = lots"},
        {kCompress + "reportsup = 1e2.5", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportsup = 1,000", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportsup = 1 000", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportsup = 0x10", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportsup = 1.5", "'reportsup' takes a whole number within its range (0 to "},
        {kCompress + "reportsup = 1_000", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportcnd = 1'000", "'reportcnd' needs a number within its range (0 to "},
        {kCompress + "reportsup = 0b11", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportsup = 00x10", "'reportsup' needs a number within its range (0 to "},
        {kCompress + "reportcnd = 10k", "but is '10k'. Write the number alone, without 'k'."},
        {kCompress + "reportcnd = 10 20", "'reportcnd' needs a number within its range (0 to "},
        {kCompress + "numthreads = 1_0", "(0 to 1024, or auto), but is '1_0'"},
        {kCompress + "verbosity = 1_0", "'verbosity' needs a number within its range (0 to 255)"},
        {kCompress + "maxmemusage = 512mb",
         "but is '512mb'. Write the number alone, without 'mb'."},
        {kCompress + "verbosity = 256", "'verbosity' needs a number within its range (0 to 255)"},
        {kCompress + "verbosity = 1e3", "'verbosity' needs a number within its range (0 to 255)"},
        {kCompress + "numthreads = 4294967295", "(0 to 1024, or auto), but is '4294967295'"},
        {kCompress + "numthreads = 2147483647", "(0 to 1024, or auto), but is '2147483647'"},
        {kCompress + "numthreads = 100000", "(0 to 1024, or auto), but is '100000'"},
        {kCompress + "initct = no\n*/", "Setting 'initct' takes yes or no, but is 'no\\n*/'."},
        {kCompress + "loadall = all", "Setting 'loadall' takes yes or no, but is 'all'."},
    };
    for (const auto& [settings, message, context] : cases) {
        SCOPED_TRACE(settings);
        const Outcome outcome =
            Workbench().ExpectRefusedBeforeReading(settings + "\niscifmined = zap", message);
        EXPECT_THAT(outcome.err, HasSubstr(context));
    }
    // What the run can do is not refused.
    const Outcome threaded = Workbench().RunOk(kCompress + "numthreads = 4\nprunestrategy = pop");
    // Work shared among four threads must accept the same sets as a run with the default setting,
    // so the two strings are equal.
    EXPECT_EQ(ResultOf(threaded), ResultOf(Workbench().RunOk(kCompress)));
}

// Only a collection that has to be mined must say how; one that is found is opened as it is.
TEST(CompressTest, RefusesACollectionItCannotMineBeforeItReadsTheDatabase) {
    const std::string orders = "; allowed order codes: u, d, a, al, as, aq, r, z, x, q, v, vr";
    const std::string types = "; allowed pattern types: all, cls, closed, maxlen[N]";
    const std::string fileTypes = "; allowed: isc, bisc";
    const struct {
        std::string name, settings, message, context;
    } cases[] = {
        {"tictactoe-all-20w", "", "the collection name tictactoe-all-20w: w\n",
         "iscname = tictactoe-all-20w" + orders},
        {"tictactoe-all-20dd", "", "the collection name tictactoe-all-20dd: dd\n",
         "iscname = tictactoe-all-20dd" + orders},
        {"tictactoe-all-20zz", "", "the collection name tictactoe-all-20zz: zz\n",
         "iscname = tictactoe-all-20zz" + orders},
        {"tictactoe-foo-20d", "", "Unknown pattern type: foo (all, cls or closed, or maxlen[N]",
         "iscname = tictactoe-foo-20d" + types},
        {"tictactoe-maxlen[3-20d", "", "Unknown pattern type: maxlen[3 (",
         "iscname = tictactoe-maxlen[3-20d" + types},
        {"tictactoe-all--20d", "", "Not an ItemSetCollection tag: tictactoe-all--20d"},
        {"tictactoe-maxlen[x]-20d", "", "Not a maximum length: maxlen[x]",
         "iscname = tictactoe-maxlen[x]-20d; expected a number of at least 1, as in maxlen[3]"},
        {"tictactoe-maxlen[3]x-20d", "", "Not a maximum length: maxlen[3]x", "as in maxlen[3]"},
        {"tictactoe-maxlen[1_0]-20d", "", "Not a maximum length: maxlen[1_0]", "as in maxlen[3]"},
        {"tictactoe-all-20d", "iscStoreType = ISC", "Unknown collection file type: ISC",
         "iscStoreType = ISC" + fileTypes},
        {"tictactoe-all-20d", "iscStoreType = BISC", "file type: BISC", "iscStoreType = BISC"},
        {"tictactoe-all-20d", "iscStoreType = x", "file type: x", "iscStoreType = x" + fileTypes},
    };
    for (const auto& [name, settings, message, context] : cases) {
        SCOPED_TRACE(name + " " + settings);
        const std::string run = kCompress + "iscname = " + name + "\n" + settings;
        // One bench serves both halves of a case. First nothing can be mined under the bad name or
        // store type, and the run is refused. Then a file of that very name is put in place, whose
        // header states the order and pattern type, and the same settings must succeed.
        const Workbench bench;
        EXPECT_THAT(bench.ExpectRefusedBeforeReading(run, message).err, HasSubstr(context));

        bench.Write("data/candidates/" + name + ".isc",
                    "kavfis-1.3\nmi: numSets=1 minSup=20 maxLen=1 sepRows=0 iscOrder=d "
                    "patType=all dbName=tictactoe\n1: 28 (626)\n");
        EXPECT_TRUE(bench.RunOk(run).Printed(" * Retrieved:\t\t" + name + ".isc\n"));
    }
}

// Without a letter the order is the unspecified one, which sorts as "d" does.
TEST(CompressTest, NamesTheOrderOfACollectionWithoutAnOrderCode) {
    const Outcome outcome = Workbench().RunOk(kCompress + "iscname = tictactoe-all-20");
    EXPECT_TRUE(outcome.Printed("sorted on support and descending on length (unspecified order)\n"))
        << outcome;
}

TEST(CompressTest, ABatchRunsTheFilesAfterThoseThatFail) {
    const Workbench bench;
    bench.Write("nodb.conf", kCompress + "dbname = nope");
    bench.Write("noalgo.conf", kCompress + "algo = nope");
    bench.Write("nokey.conf", "taskclass = main\ncommand = compress\n");
    bench.Write("good.conf", kCompress);
    // The good file comes last, so only a batch that goes on after all three failures reaches it.
    bench.Write("all.batch", "nodb.conf\nnoalgo.conf\nnokey.conf\ngood.conf\n");
    const Outcome outcome = bench.RunProgram({"all.batch"});
    // One failed file is enough for status 1, even when the last one succeeds.
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_THAT(outcome.out,
                HasSubstr(" ! Unable to retrieve nope from repository directories.\n"));
    EXPECT_THAT(outcome.out, HasSubstr(" ! KavMain::DoCompress - Unknown algorithm.\n"));
    EXPECT_THAT(outcome.out, HasSubstr("Fatal: Required key 'iscname' not found in config file."));
    EXPECT_THAT(outcome.err, HasSubstr("kavorvex: algo = nope; allowed: "));
    EXPECT_THAT(outcome.err, HasSubstr("kavorvex: nokey.conf: iscname is missing\n"));
    // Only good.conf ends properly, so there is one time.log, and the result in the joint output
    // is its own.
    EXPECT_THAT(bench.Find("xps/compress/*/time.log"), SizeIs(1));
    EXPECT_EQ(ResultOf(outcome), ResultOf(Workbench().RunOk(kCompress)));
}

TEST(CompressTest, AResultThatCannotBeWrittenFailsTheRunWithoutStoppingIt) {
    const Workbench bench;
    bench.Write("run.conf", kCompress + "internalmineto = memory");
    // The limit comes after run.conf is written and holds while the program runs. The first table
    // fits within 1000 but the one at support 20 does not. Mining to memory keeps a large
    // collection file from meeting the limit first.
    const FileSizeLimit limit(1000);
    const Outcome outcome = bench.RunProgram({"run.conf"});
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_THAT(bench.Find("*/ct-*-626-0.ct"), SizeIs(1));
    EXPECT_THAT(bench.Find("*/ct-*-20-*"), IsEmpty());
    // The run is not whole, so nothing may take it for one.
    EXPECT_THAT(bench.Find("*/time.log"), IsEmpty());
}

}  // namespace
}  // namespace kav::test
