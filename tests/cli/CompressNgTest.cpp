// Task class "compress_ng".

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "qtils/StringUtils.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

const std::string kTask = "taskclass = compress_ng\ncommand = compress\nprunestrategy = pop\n";
const std::string kGainHeap =
    kTask + "iscname = tictactoe-all-1d\nalgo = zoruZA-cccoverpartial-usg\n";
const std::string kTopK =
    kGainHeap + "algo = raroDU-coverpartial-usg-orderly-length\nreportiterwhat = stats\n";

std::vector<std::string> LinesOf(const std::string& text) {
    return StringUtils::Tokenize(StringUtils::Trim(text), "\n");
}

TEST(CompressNgTest, ReachesTheKnownSizesOfTheExampleDatabase) {
    const std::string searching = kTask + "iscname = tictactoe-all-70d\niscifmined = zap\nalgo = ";
    const std::pair<std::string, std::string> kCases[] = {
        {kGainHeap, ",22911)"},
        {kGainHeap + "estStrategy = usg", ",23418)"},
        {kGainHeap + "minGainEst = 200", ",23917)"},
        {kTopK, ",22947)"},
        {kTopK + "numTopCandidates = 7", ",22916)"},
        {kTopK + "estStrategy = gain_db", ",22851)"},
        {kTopK + "estStrategy = gain_basic", ",22118)"},
        {kTopK + "estStrategy = usage", ",23418)"},
        {searching + "dwask-cccoverpartial", ",31767)"},
        {searching + "dwosk-cccoverpartial", ",33081)"},
        {searching + "dwusk-cccoverpartial", ",32937)"},
        {searching + "zeva-cccoverpartial\niscname = tictactoe-all-140d", ",36604)"},
    };
    for (const auto& [settings, total] : kCases) {
        const Outcome outcome = Workbench().RunOk(settings + "\nwriteProgressToDisk = no");
        EXPECT_THAT(ResultOf(outcome), EndsWith(total)) << settings;
    }
}

TEST(CompressNgTest, MinesNothingAndWritesACoverThatAddsUp) {
    const Workbench bench;
    const Outcome outcome = bench.RunOk(kGainHeap + "writeCover = yes\niscifmined = store");
    EXPECT_FALSE(outcome.Printed("Candidates:")) << outcome;
    EXPECT_THAT(bench.Find("*isc"), IsEmpty());
    const std::string run = "xps/compress_ng/tictactoe-all-1d-zoruZA-n-cccpu-pop-*/";
    bench.FindOne(run + "__* n-cccpu bm128 pop");
    bench.FindOne(run + "ct-tictactoe-all-1d-0-169.ct");
    EXPECT_THAT(LinesOf(bench.ReadOne(run + "tictactoe-all-1d.log"))[0],
                MatchesRegex(R"(Accepted: [0-9]+ [0-9]+ \([0-9]+,[0-9]+\) \[([-0-9.]+, ){3}1\])"));

    const std::vector<std::string> rows = LinesOf(bench.ReadOne(run + "tictactoe-all-1d.cover"));
    ASSERT_EQ(rows.size(), 958u);
    EXPECT_THAT(rows[0], MatchesRegex(R"((\([0-9 ]+ : [0-9.]+\) )+: [0-9.]+)"));
    double total = 0;
    for (const std::string& row : rows) total += std::stod(row.substr(row.rfind(' ')));
    EXPECT_NEAR(total, std::stod(StringUtils::Tokenize(ResultOf(outcome), ",")[3]), 2);
}

TEST(CompressNgTest, MinesForNoneOfTheCompressorsThatMakeTheirOwnCandidates) {
    const std::pair<std::string, bool> kCases[] = {
        {"zeva-cccoverpartial", false},
        {"zeva+-cccoverpartial", false},
        {"raroDU-coverpartial-usg-orderly-length", false},
        {"voruDO-coverpartial-alt-orderly", false},
        {"zoruZA-cccoverpartial-usg", false},
        {"dwask-cccoverpartial", true},
    };
    for (const auto& [algo, mines] : kCases) {
        const Workbench bench;
        bench.Write("data/datasets/two.dat", "1 2 3\n1 2 3\n4 5\n");
        const Outcome outcome = bench.RunOk(kTask + "dbname = two.dat\niscname = two-all-1d\n" +
                                            "iscifmined = store\nalgo = " + algo);
        EXPECT_EQ(outcome.Printed("Candidates:"), mines) << algo << outcome;
        EXPECT_EQ(bench.Find("*isc").size(), mines ? 1u : 0u) << algo;
    }
}

TEST(CompressNgTest, EachOutputSwitchLeavesOutItsOwnFiles) {
    // The files of a run, and the switch that turns each off. The top-K compressor always logs.
    const std::pair<std::string, std::string> kFiles[] = {
        {"two-all-1d.log", "writeLogFile"},
        {"report-*.csv", "writeReportFile"},
        {"*.ctl", "writeCTLogFile"},
        {"ct-two-*-0-0.ct", "writeProgressToDisk"},
        {"ct-latest.ct", "writeProgressToDisk"},
    };
    for (const std::string algo :
         {"zoruZA-cccoverpartial-usg", "raroDU-coverpartial-alt-orderly"}) {
        const bool isTopK = algo.starts_with("raroDU");
        for (const std::string off :
             {"", "writeLogFile", "writeReportFile", "writeCTLogFile", "writeProgressToDisk"}) {
            const Workbench bench;
            bench.Write("data/datasets/two.dat", "1 2\n1 2\n1 2\n4 5\n4 5\n");
            bench.RunOk(kTask + "dbname = two.dat\niscname = two-all-1d\nalgo = " + algo + "\n" +
                        (off.empty() ? "" : off + " = no"));
            for (const auto& [pattern, key] : kFiles) {
                const bool isOn = key != off || (isTopK && key == "writeLogFile");
                const bool written = isOn && (isTopK || pattern != "ct-latest.ct");
                EXPECT_EQ(bench.Find("xps/compress_ng/*/" + pattern).size(), written ? 1u : 0u)
                    << algo << ", " << off << " = no: " << pattern;
            }
        }
    }
}

TEST(CompressNgTest, EachFamilyReportsItsOwnIterations) {
    // The first three columns: support, length and count.
    const std::pair<std::string, std::string> kCases[] = {
        {"dwask-coverfull", "(0 0 0)(4 2 1)(3 2 2)(1 0 6)"},
        {"dwosk-coverfull", "(0 0 0)(0 0 1)(1 0 6)"},
        {"dwosk-coverfull\nreportAcc = yes", "(0 0 0)(4 2 1)(3 2 2)(1 0 6)"},
        {"dwusk-coverfull", "(0 0 0)(4 2 1)(3 2 2)(1 0 6)"},
        {"zeva-coverfull", "(0 0 0)(4 2 6)(3 2 8)(8 0 10)"},
        {"zeva+-coverfull", "(0 0 0)(4 2 4)(3 2 6)(8 0 5)"},
        {"raroDU-coverpartial-alt-orderly-length", "(0 0 0)(0 0 1)(0 0 2)(0 0 2)"},
        {"zoruZA-cccoverpartial-usg", "(0 0 0)(0 0 2)"},
        {"zoruZA-cccoverpartial-usg\nreportAcc = yes", "(0 0 0)(0 0 1)(0 0 2)(0 0 2)"},
        {"dwisk-coverfull\nreportiterwhat = stats", "(4 0 0)(1 0 6)"},
    };
    for (const auto& [algo, expected] : kCases) {
        const Workbench bench;
        bench.Write("data/datasets/two.dat", "1 2\n1 2\n1 2\n1 2\n4 5\n4 5\n4 5\n");
        bench.RunOk(kTask +
                    "dbname = two.dat\niscname = two-all-1d\nreportIter = yes\nalgo = " + algo);
        std::string points;
        for (const std::string& line : LinesOf(bench.ReadOne("xps/*/report-*.csv"))) {
            const auto fields = StringUtils::Tokenize(line, ";");
            if (fields[0] != "minSup")
                points += Format("(%s %s %s)", fields[0], fields[1], fields[2]);
        }
        EXPECT_EQ(points, expected) << algo;
    }
}

TEST(CompressNgTest, RefusesABadSettingBeforeItReadsOrMinesAnything) {
    const std::string searching =
        kTask + "iscname = tictactoe-all-20d\nalgo = dwask-coverpartial\n";
    const std::string classic = searching + "algo = dwisk-coverpartial\n";
    std::string withoutStrategy = searching;
    withoutStrategy.erase(withoutStrategy.find("prunestrategy = pop\n"), 20);
    const std::pair<std::string, std::string> cases[] = {
        {searching + "algo = dwisk-coverpartail", "DoCompress - Unknown algorithm."},
        {searching + "algo = dwask-coverpartail",
         "Unable to create codetable for type coverpartail"},
        {withoutStrategy, "Fatal: Required key 'prunestrategy' not found in config file."},
        {withoutStrategy + "algo = zoruZA-cccoverpartial-usg", "Required key 'prunestrategy'"},
        {searching + "prunestrategy = prx", "Unknown Pruning Strategy: prx"},
        {classic + "prunestrategy = pre", "GetPrePruneList - Not implemented."},
        {classic + "numthreads = 2\nalgo = dwisk-coverpartial-basic", "CodeTable - This code"},
        {searching + "reportsupwhat = x", "StringToReportType - Unknown report type: x\n"},
        {searching + "reportiterwhat = x", "StringToReportType - Unknown report type: x\n"},
        // A compressor that makes its own candidates, and the table that it needs.
        {searching + "algo = zoruZA-coverpartial", "The code table cccoverpartial does not keep"},
        {searching + "algo = zoruZA-coverfull", "use cccoverpartial-usg."},
        {searching + "algo = raroDU-cccoverpartial", "use coverpartial-usg-orderly or"},
        {searching + "algo = zoruZA-bogus", "Unable to create codetable for type bogus"},
        {searching + "algo = zeva-", "Unable to create codetable for type \n"},
        // Read as the run goes on, or when it has ended.
        {searching + "reportIter = nein", "Setting 'reportIter' takes yes or no, but is 'nein'."},
        {searching + "writeCover = nein", "Setting 'writeCover' takes yes or no, but is 'nein'."},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(settings);
        Workbench().ExpectRefusedBeforeReading(settings, message);
    }
    // Only the classic loop prunes before a decision; elsewhere "pre" would be "nop". Whatever
    // the table, the reason is the family.
    for (const std::string algo :
         {"dwask-coverfull", "dwosk-coverpartial", "dwusk-cccoverpartial", "zeva-coverfull",
          "zeva+-cccoverpartial", "raroDU-coverpartial-usg-orderly", "zoruZA-cccoverpartial-usg"}) {
        SCOPED_TRACE(algo);
        const Outcome outcome = Workbench().ExpectRefusedBeforeReading(
            searching + "prunestrategy = pre\nalgo = " + algo, "Pre-pruning not supported.");
        EXPECT_THAT(outcome.err, HasSubstr("this family of compressors never prunes before"));
    }
    Workbench().RunOk(classic +
                      "prunestrategy = pre\niscname = tictactoe-all-200d\nalgo = coverfull");

    // That a database is binned is known only once it is read; the refusal still leaves nothing.
    const Workbench bench;
    bench.Write("data/datasets/binned.dat", "1 2 (3)\n1 (1)\n");
    const Outcome binned = bench.Run(kGainHeap + "dbname = binned.dat\niscname = binned-all-1d");
    EXPECT_EQ(binned.status, 1) << binned;
    EXPECT_TRUE(binned.Printed("cannot work on a binned database; unbin it first.")) << binned;
    EXPECT_THAT(bench.Find("xps/*"), IsEmpty());
}

TEST(CompressNgTest, RefusesTheKeysOfEachFamilyBeforeItReadsAnything) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {kTopK + "numTopCandidates = x", "Setting 'numTopCandidates' needs a number"},
        {kTopK + "numTopCandidates = 0", "numTopCandidates must be at least 1."},
        {kTopK + "maxTime = x", "Setting 'maxTime' needs a number"},
        {kGainHeap + "maxTime = x", "Setting 'maxTime' needs a number"},
        {kGainHeap + "minGainEst = x", "Setting 'minGainEst' needs a number"},
        {kGainHeap + "thresholdBits = x", "Setting 'thresholdBits' needs a number"},
        // The name of the run gives the minimum support of a union.
        {kGainHeap + "iscname = tictactoe-all-1.5d", "Not a minimum support: '1.5'"},
        {kGainHeap + "iscname = tictactoe\nalgo = zeva-coverfull", "Not an ItemSetCollection tag"},
        // The classic families mine the collection that the name gives.
        {kGainHeap + "iscname = tictactoe-all-1.5d\nalgo = dwask-coverfull",
         "Not a minimum support: '1.5'"},
        {kGainHeap + "iscname = tictactoe-foo-20d\nalgo = dwisk-coverpartial",
         "Unknown pattern type: foo (all, cls or closed, or maxlen[N]"},
        {kGainHeap + "iscStoreType = ISC\nalgo = dwosk-coverfull", "collection file type: ISC"},
    };
    for (const std::string algo : {"zoruZA-cccoverpartial-usg", "raroDU-coverpartial-usg-orderly",
                                   "zeva-cccoverpartial", "zeva+-cccoverpartial"}) {
        for (const std::string key :
             {"writeLogFile", "writeReportFile", "writeCTLogFile", "writeProgressToDisk"}) {
            cases.emplace_back(kGainHeap + "algo = " + algo + "\n" + key + " = nein",
                               "Setting '" + key + "' takes yes or no, but is 'nein'.");
        }
    }
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(settings);
        Workbench().ExpectRefusedBeforeReading(settings, message);
    }
}

TEST(CompressNgTest, SaysWhenASettingCannotDoWhatItAsks) {
    const std::string quick = "iscname = tictactoe-all-200d\n";
    const std::pair<std::string, std::string> kWarnings[] = {
        {kGainHeap + quick + "maxTime = 1", "maxTime has no effect"},
        {kTopK + quick + "maxTime = 1\nwriteProgressToDisk = no", "maxTime has no effect"},
        {kGainHeap + quick + "ctFile = old.ct", "does not read 'old.ct'"},
        {kGainHeap + quick + "algo = coverpartial\nctFile = old.ct", "does not read 'old.ct'"},
    };
    for (const auto& [settings, warning] : kWarnings) {
        // The settings are checked before the database is read, and warned of once.
        const std::string out = Workbench().RunOk(settings).out;
        EXPECT_EQ(out.find(warning), out.rfind(warning)) << out;
        EXPECT_THAT(out, HasSubstr(warning));
    }

    const Workbench bench;
    const Outcome misspelt = bench.Run(kGainHeap + "algo = zoruza-cccoverpartial-usg");
    EXPECT_EQ(misspelt.status, 1);
    EXPECT_TRUE(misspelt.Printed("DoCompress - Unknown algorithm.")) << misspelt;
    EXPECT_THAT(bench.Find("*isc"), IsEmpty());
    EXPECT_TRUE(
        bench.Run(kGainHeap + "command = x").Printed("HandleTask - Unable to handle task `x`"));
}

}  // namespace
}  // namespace kav::test
