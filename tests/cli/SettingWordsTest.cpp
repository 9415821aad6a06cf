// A setting that takes words, or 0 and 1, takes only those, in every task that reads it, and
// another value is refused before the database is read.

#include <gmock/gmock.h>

#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

const std::string kCompress =
    "taskclass = main\ncommand = compress\niscname = tictactoe-all-100d\nalgo = coverpartial\n"
    "prunestrategy = pop\n";
const std::string kCompressD = kCompress + "command = compressD\n";
const std::string kHistogram =
    "taskclass = main\ncommand = histogram\ndbname = tictactoe\niscname = tictactoe-all-100d\n";
const std::string kMine =
    "taskclass = mine\ncommand = frequent\niscname = tictactoe-all-100d\ncroupier = fim\n";
const std::string kFamily =
    "taskclass = compress_ng\ncommand = compress\nprunestrategy = pop\n"
    "iscname = tictactoe-all-100d\n";
const std::string kClassic = kFamily + "algo = coverpartial\n";
const std::string kTopK = kFamily + "algo = raroDU-coverpartial-usg-orderly\n";
const std::string kGainHeap = kFamily + "algo = zoruZA-cccoverpartial-usg\n";
const std::string kScored = kFamily + "algo = zeva+-coverfull\n";
const std::string kJoint =
    "taskclass = verudoze\ncommand = verudoze\nalgo = verudoze\nprunestrategy = pop\n"
    "iscname = tictactoe-all-10d\n";
const std::string kConvertIsc =
    "taskclass = datatrans\ncommand = convertisc\ndbname = tictactoe\ninIscName = in\n"
    "inIscType = isc\noutIscName = out\noutIscType = isc\noutiscorder = d\ntranslate = no\n"
    "zaporiginal = no\n";
const std::string kMerge =
    "taskclass = datatrans\ncommand = mergechunks\niscname = tictactoe-lines-1d\niscOutExt = isc\n"
    "numchunks = 2\n";
const std::string kCodeTable =
    "dbname = tictactoe\niscname = tictactoe-all-20d\nalgo = coverpartial\nprunestrategy = pop\n";
const std::string kMiss =
    "taskclass = miss\ncommand = miss\nweapon = snipe\nmethod = random\nchaos = 1\n" + kCodeTable;
const std::string kFolds = kMiss + "numfolds = 2\nfoldiscname = tictactoe-all-20d\n";
const std::string kRecommend =
    "taskclass = recommend\ncommand = recommend\nweapon = snipe\nchaos = 1\n" + kCodeTable;
const std::string kRobust = "taskclass = test\ncommand = robust\n" + kCodeTable;
const std::string kClassDistances =
    "taskclass = dissim\ncommand = classdistances\nlpcfactor = 1\nlpcoffset = 1\n" + kCodeTable;
const std::string kResampling =
    "taskclass = dissim\ncommand = innerdbdists\ndbname = data/datasets/tictactoe.db\nctdir = x/\n"
    "numtimes = 2\n";

std::string Allowed(const std::string& setting, const std::string& words) {
    return setting + "; allowed: " + words;
}

TEST(SettingWords, RefusesAnotherWordBeforeItReadsAnything) {
    const std::string orderly =
        "allowed after coverpartial-orderly: -random, -length-inv, -length, -area-inv, -area, "
        "-stack-inv, -stack, -ov, each at most once and one order";
    const std::string fileTypes = "isc, bisc";
    const struct {
        std::string settings, message, context;
    } cases[] = {
        // Switches: 0 or 1.
        {kCompress + "logstuff = 2",
         "'logstuff' needs a number within its range (0 to 1), but "
         "is '2'.",
         "logstuff = 2"},
        {kCompress + "logstuff = yes", "'logstuff' needs a number within its range (0 to 1)"},
        {kCompress + "logtodisk = 2", "'logtodisk' needs a number within its range (0 to 1)"},
        {kCompress + "takeiteasy = 2", "'takeiteasy' needs a number within its range (0 to 1)"},
        {kMiss + "lpcOffset = yes", "'lpcOffset' needs a number within its range (0 to 1)"},
        {kFolds + "lpcOffset = 2", "'lpcOffset' needs a number within its range (0 to 1)"},
        {kRecommend + "lpcOffset = 2", "'lpcOffset' needs a number within its range (0 to 1)"},
        {kResampling + "putback = 2", "'putback' needs a number within its range (0 to 1)"},
        // Words of the compressors and their tables.
        {kCompress + "algo = coverpartial-orderly-lenght",
         "Unknown word in the code table name coverpartial-orderly-lenght: 'lenght'",
         "code table = coverpartial-orderly-lenght; " + orderly},
        {kCompress + "algo = coverpartial-reorderly-icx", "name coverpartial-reorderly-icx: 'icx'",
         ", -ov, -ic, each at most once"},
        {kTopK + "algo = raroDU-coverpartial-usg-orderly-lenght", ": 'lenght'"},
        {kCompressD + "algo = coverpartial-orderly-x", ": 'x'"},
        {kTopK + "estStrategy = Gain", "Unknown estStrategy: Gain",
         Allowed("estStrategy = Gain", "gain, gain_db, gain_basic, usg, usage")},
        {kGainHeap + "estStrategy = gain_db", "Unknown estStrategy: gain_db",
         Allowed("estStrategy = gain_db", "gain, usg, usage")},
        {kScored + "scoreItemSet = Exact", "Unknown scoreItemSet: Exact",
         Allowed("scoreItemSet = Exact", "exact, support_db, support_cs")},
        {kClassic + "reportIter = maybe", "Setting 'reportIter' takes yes or no, but is 'maybe'."},
        {kClassic + "reportiterwhat = foo", "StringToReportType - Unknown report type: foo\n",
         Allowed("reportiterwhat = foo", "all, ct, stats, none")},
        {kClassic + "writeReportFile = maybe", "'writeReportFile' takes yes or no"},
        {kJoint + "algo = mined", "Unknown algorithm: mined", Allowed("algo = mined", "verudoze")},
        // Words of the data and the collections.
        {kCompress + "datatype = bitmap", "Unknown datatype: bitmap",
         Allowed("datatype = bitmap", "uint16, bai32, bm128")},
        {kCompress + "iscChunkType = foo", "Unknown collection file type: foo",
         Allowed("iscChunkType = foo", fileTypes)},
        {kCompress + "iscChunkType = fi", "Unknown collection file type: fi"},
        {kCompressD + "iscChunkType = fi", "Unknown collection file type: fi"},
        {kMine + "iscChunkType = fi", "Unknown collection file type: fi"},
        {kHistogram + "whereHistogram = foo", "Unknown whereHistogram: foo",
         Allowed("whereHistogram = foo", "store")},
        {kConvertIsc + "inIscType = foo", "Unknown collection file type: foo",
         Allowed("inIscType = foo", "fi, fimi, dat, isc, bisc")},
        {kConvertIsc + "outIscType = fi", "Unknown collection file type: fi",
         Allowed("outIscType = fi", "isc, bisc, isc-tmp, bisc-tmp")},
        {kMerge + "iscOutExt = bisc", "Unknown collection file type: bisc",
         Allowed("iscOutExt = bisc", "isc")},
        // Words of the experiments.
        {kMiss + "dmgwhen = First", "Unknown dmgwhen: First",
         Allowed("dmgwhen = First", "first, none")},
        {kFolds + "dmgwhen = later", "Unknown dmgwhen: later"},
        {kMiss + "weapon = foo", "Unknown DatabaseDamageTechnique: foo"},
        {kMiss + "algo = coverpartial-orderly-x", ": 'x'"},
        {kFolds + "prunestrategy = nope", "Unknown Pruning Strategy: nope"},
        {kRecommend + "stylee = foo", "Unknown RecommendationTechnique: foo"},
        {kRecommend + "algo = nope", "Unknown algorithm: nope"},
        {kRobust + "test = foo", "Unknown test: foo", Allowed("test = foo", "noct, noctelem")},
        {kRobust + "iscname = tictactoe-all-20w", "collection name tictactoe-all-20w: w"},
        {kRecommend + "iscname = tictactoe-all-20w", "collection name tictactoe-all-20w: w"},
        {kClassDistances + "iscname = tictactoe-all-20w", "collection name tictactoe-all-20w: w"},
        {kMiss + "iscname = tictactoe-all-20w", "collection name tictactoe-all-20w: w"},
        {kFolds + "foldiscname = tictactoe-all-20w", "collection name tictactoe-all-20w: w"},
        {kRobust + "algo = nope", "Unknown algorithm: nope"},
        {kClassDistances + "algo = nope", "Unknown algorithm: nope"},
        {"taskclass = test\ncommand = minedwisk\ndbname = tictactoe\nctName = nope",
         "Unable to create codetable for type nope"},
    };
    for (const auto& [settings, message, context] : cases) {
        SCOPED_TRACE(settings);
        const Workbench bench;
        const Outcome outcome = bench.ExpectRefusedBeforeReading(settings, message);
        EXPECT_THAT(outcome.err, HasSubstr(context));
        // Nor is the command noted in the log when one of its switches is wrong.
        if (settings.starts_with(kCompress + "log") || settings.starts_with(kCompress + "take")) {
            EXPECT_THAT(bench.Find("bin/_kav.log"), IsEmpty());
        }
    }
}

TEST(SettingWords, TakesEveryWordOfItsList) {
    std::vector<std::string> runs = {
        kCompress + "logstuff = 0\nlogtodisk = 1\ntakeiteasy = 0",
        kCompress + "logstuff = 1\nlogtodisk = 0\ntakeiteasy = 1",
        kCompress + "iscChunkType = isc\ninternalmineto = memory",
        kCompress + "iscChunkType = bisc\ndatatype = bai32",
        kCompress + "algo = coverpartial-reorderly-ic-ov-length-inv",
        kCompressD + "algo = coverpartial-usg-orderly-ov-area",
        kClassic + "reportIter = yes\nreportiterwhat = none\nwriteReportFile = no",
        kMiss + "dmgwhen = none",
        kMiss + "dmgwhen = first\nlpcOffset = 0",
        kHistogram + "whereHistogram = store",
        kJoint,
        kJoint + "algo = verudoze-two",  // A name that begins with it names its run directory.
    };
    for (const std::string order :
         {"random", "length-inv", "length", "area-inv", "area", "stack-inv", "stack"}) {
        runs.push_back(kCompress + "algo = coverpartial-alt-orderly-" + order + "-ov");
    }
    for (const std::string score : {"exact", "support_db", "support_cs"}) {
        runs.push_back(kScored + "iscname = tictactoe-all-300d\nscoreItemSet = " + score);
    }
    for (const std::string& settings : runs) {
        SCOPED_TRACE(settings);
        Workbench().RunOk(settings);
    }
}

}  // namespace
}  // namespace kav::test
