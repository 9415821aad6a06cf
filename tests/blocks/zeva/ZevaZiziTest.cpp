/*
 * Runs whole compressors, mostly chosen by name, on small databases and checks the tables they
 * leave. The fixture holds the database and the settings for quiet, in-memory work; Compress
 * creates the algorithm from its name and keys, and Run binds it to the current database and
 * returns the final table. Candidates are mined first unless the algorithm generates its own.
 * Tests swap or bin `db` between runs, so each run sees whatever it holds at that moment.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/zeva/Dwisk.h"
#include "blocks/zeva/MultiPassSearch.h"
#include "blocks/zeva/RaroDU.h"
#include "blocks/zeva/VivuDuvu.h"
#include "blocks/zeva/Zeva.h"
#include "blocks/zeva/ZoruZA.h"
#include "pipeline/KavMain.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/FreshCover.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::string kGainHeap = "zoruZA-cccoverpartial-usg";
const std::string kTopK = "raroDU-coverpartial-usg-orderly-length";

// Each line of the text is one setting, as "estStrategy = usg"; an empty text sets no key.
Config ConfigOf(const std::string& text) {
    Config config;
    std::istringstream lines(text);
    lines >> config;
    return config;
}

struct Settings {
    std::string keys;
    // Kept as text because it goes unchanged into the collection name: "2" gives sample-all-2d and
    // "0.1" gives sample-all-0.1d.
    std::string support = "2";
    PruneStrategy pruning = PruneStrategy::PostAccept;
};

class ZevaZiziTest : public testing::Test {
protected:
    /// The collection lives in memory alone.
    std::unique_ptr<CodeTable> Run(DwiskAlgo& compressor, const Settings& settings, bool mine) {
        const std::string tag = "sample-all-" + settings.support + "d";
        // An algorithm that generates candidates gets an empty collection, and the minimum support
        // reaches it only through the tag set below.
        const auto collection =
            mine ? KavMain::MineItemSetCollection(tag, *db, {.ifMined = IfMined::Zap})
                 : KavMain::MakeEmptyCollection(*db);
        compressor.SetOutputDir(dir.Path());
        compressor.SetTag(tag);
        compressor.SetWriteFiles(false);
        compressor.SetPruneStrategy(settings.pruning);
        compressor.UseThisStuff(*db, *collection, db->GetDataType(), CTInitType::Standard, true);
        return compressor.DoeJeDing(0, 0);
    }

    std::unique_ptr<CodeTable> Compress(const std::string& algo, const Settings& settings) {
        const Config config = ConfigOf(settings.keys);
        const auto compressor = ZevaZizi::CreateAlgo(algo, db->GetDataType(), config);
        return Run(*compressor, settings, !ZevaZizi::GeneratesCandidates(algo));
    }

    Rows Elements(const std::string& algo, const Settings& settings = {}) {
        return ElementsOf(*Compress(algo, settings));
    }

    // The directory comes first because workingDir takes its path, and it must outlast that
    // setting; rows likewise precede the database made from them.
    TempDir dir;
    ScopedValue<uint8_t> quiet{Zaro::sOutputLevel, 0};
    ScopedValue<bool> inMemory{Zaro::sMineToMemory, true};
    ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
    Rows rows = RandomRows(3, 60, 10, 0.6);
    std::unique_ptr<Database> db = MakeDatabase(rows);
};

struct Variant {
    std::string algo;
    std::string keys;
    bool overlap = false;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing test.
void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.algo << ' ' << variant.keys;
}

class EveryCompressorTest : public ZevaZiziTest, public testing::WithParamInterface<Variant> {};

TEST_P(EveryCompressorTest, LeavesAFreshCoverAndTheSameTableInEveryRepresentation) {
    const auto& [algo, keys, overlap] = GetParam();
    for (const auto pruning : {PruneStrategy::PostAccept, PruneStrategy::Sanitize}) {
        // In the second round `db` still has the last representation of the first round, which
        // does not matter as long as all of them agree.
        const Rows first = Elements(algo, {keys, "2", pruning});
        EXPECT_THAT(first, Not(IsEmpty()));
        for (const ItemSetType type : kAllTypes) {
            db = MakeDatabase(rows, type);
            const auto table = Compress(algo, {keys, "2", pruning});
            ExpectFreshCover(*table, {.overlap = overlap});
            EXPECT_EQ(ElementsOf(*table), first);
            for (const Code& code : table->GetCodes()) {
                // The support carried by each set must match a new count over the database, and
                // reach the minimum of 2 set above.
                EXPECT_EQ(code.set->support, db->GetSupport(*code.set));
                EXPECT_GE(code.set->support, 2u);
            }
        }
    }
}

TEST_P(EveryCompressorTest, CopesWithDegenerateData) {
    for (const Rows& data :
         {Rows{}, Rows{{}}, Rows{{0}, {0}}, Rows{{3, 9}, {}}, Rows(5, {1, 4, 127})}) {
        db = MakeDatabase(data);
        // No case has more than five rows, so a support of 9 leaves no set to accept, while 1
        // admits whatever occurs.
        for (const std::string support : {"1", "9"}) {
            ExpectFreshCover(*Compress(GetParam().algo, {GetParam().keys, support}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, EveryCompressorTest,
                         testing::ValuesIn(std::vector<Variant>{
                             {"dwask-cccoverpartial"},
                             {"dwosk-a-ccoverpartial"},
                             {"dwusk-c-coverfull"},
                             {"zeva-cccoverpartial"},
                             {"zeva-coverpartial-usg-orderly-area"},
                             {"zeva+-cccoverpartial-usg"},
                             {"zeva+-ccoverpartial", "scoreItemSet = support_db"},
                             {"zeva+-cccoverpartial", "scoreItemSet = support_cs"},
                             {kTopK},
                             {kTopK, "estStrategy = gain_db\nnumTopCandidates = 1"},
                             {kTopK + "-ov", "estStrategy = gain_basic", true},
                             {"voruDO-coverpartial-alt-orderly-stack-inv", "estStrategy = usg"},
                             {kGainHeap},
                             {kGainHeap, "estStrategy = usage"},
                         }));

TEST_F(ZevaZiziTest, ThePrefixChoosesTheCompressorAndThePolicy) {
    const Config config;
    const auto make = [&](const std::string& name) {
        return ZevaZizi::CreateAlgo(name, ItemSetType::BM128, config);
    };
    // The last column: whether the compressor makes its own candidates, so that none are mined.
    const std::tuple<std::string, const std::type_info&, std::string, bool> kCases[] = {
        {"dwisk-coverfull", typeid(CoverFullAlgo), "cf", false},
        {"coverfull", typeid(CoverFullAlgo), "cf", false},
        {"dwisk^2-cccoverpartial", typeid(Dwask), "n-cccp", false},
        {"dwask-a-cccoverpartial", typeid(Dwask), "a-cccp", false},
        {"dwisk*-a-cccoverpartial", typeid(Dwosk), "a-cccp", false},
        {"dwisk'-c-coverfull", typeid(Dwusk), "c-cf", false},
        {"dwusk-coverfull", typeid(Dwusk), "n-cf", false},
        {"zeva-n-coverfull", typeid(Zeva), "n-cf", true},
        {"zeva+-coverfull", typeid(VivuDuvu), "exact-n-cf", true},
        {"raroDU-" + kTopK.substr(7), typeid(RaroDU), "n-cpuol", true},
        {"voruDO-cccoverpartial-usg", typeid(RaroDU), "n-cccpu", true},
        {kGainHeap, typeid(ZoruZA), "n-cccpu", true},
    };
    for (const auto& [name, type, shortName, generates] : kCases) {
        const auto made = make(name);
        // typeid gives the dynamic type only for an expression of polymorphic class type, hence
        // the reference to the object instead of the pointer.
        const DwiskAlgo& compressor = *made;
        EXPECT_EQ(typeid(compressor), type) << name;
        EXPECT_EQ(compressor.GetShortName(), shortName);
        EXPECT_EQ(ZevaZizi::GeneratesCandidates(name), generates) << name;
    }
    // A policy letter in front of the table name selects no compressor and gives null, whereas the
    // bare name coverfull is accepted above.
    EXPECT_EQ(make("n-coverfull"), nullptr);
}

TEST_F(ZevaZiziTest, VariantsThatMustAgreeDo) {
    const Config config;
    // Built directly and without a policy, and run over mined candidates, this must leave the same
    // elements as the algorithm that the name coverfull selects.
    Dwisk copy(CodeTable::Create("coverfull", db->GetDataType()), HashPolicyType::None, config);
    EXPECT_EQ(ElementsOf(*Run(copy, {}, true)), Elements("coverfull"));

    // The usage bound is a true bound, so the size of a batch cannot matter.
    EXPECT_EQ(Elements(kTopK, {"estStrategy = usg\nnumTopCandidates = 1"}),
              Elements(kTopK, {"estStrategy = usg"}));

    // Words that mean the same; a word that is not in the list is refused.
    const std::tuple<std::string, std::string, std::string> kSynonyms[] = {
        {kTopK, "usg", "usage"},
        {kGainHeap, "usg", "usage"},
    };
    for (const auto& [algo, word, synonym] : kSynonyms) {
        EXPECT_EQ(Elements(algo, {"estStrategy = " + word}),
                  Elements(algo, {"estStrategy = " + synonym}))
            << algo << ' ' << synonym;
    }
    // Both keys get a word with a wrong capital because the algorithms do not all read the same
    // key; the pattern accepts a complaint about either.
    for (const std::string& algo : {kTopK, kGainHeap, std::string("zeva+-cccoverpartial")}) {
        EXPECT_THAT(
            FailureOf([&] { Elements(algo, {"estStrategy = Gain\nscoreItemSet = Exact"}); }),
            testing::MatchesRegex("Unknown (estStrategy: Gain|scoreItemSet: Exact) .*"))
            << algo;
    }

    for (const std::string algo : {"zeva-cccoverpartial", "zeva+-coverfull", "dwask-coverfull"}) {
        // The previous round has binned the database, so each algorithm starts with a new one.
        db = MakeDatabase(rows);
        const Rows plain = Elements(algo);
        db->Bin();
        EXPECT_EQ(Elements(algo), plain) << algo;
    }
}

TEST_F(ZevaZiziTest, AFractionOfTheRowsIsRoundedDownButNotToNothing) {
    // Nine rows can give candidates and 86 hold item 4 alone. A support of 0.1 is 9.5 rows:
    // rounded down to 9 it finds {0, 1, 2, 3}, rounded up to 10 it would find nothing. 0.001 gives
    // 0.095 rows, which must count as at least one.
    rows.assign(9, {0, 1, 2, 3});
    rows.resize(95, {4});
    db = MakeDatabase(rows);
    for (const std::string& algo : {kGainHeap, kTopK, std::string("zeva-coverfull")}) {
        for (const std::string support : {"0.1", "9", "0.001", "0"}) {
            EXPECT_THAT(Elements(algo, {"", support}), Not(IsEmpty())) << algo << support;
        }
        EXPECT_THAT(Elements(algo, {"", "10"}), IsEmpty()) << algo;
        // 9.9 is neither a fraction of the rows nor a whole count, so it is refused.
        EXPECT_THROW(Elements(algo, {"", "9.9"}), Failure) << algo;
    }
}

TEST_F(ZevaZiziTest, TheGainHeapStopsAtItsThresholds) {
    // The run without thresholds is the reference: a limit of 25 must stop the search earlier,
    // with some sets found but a larger total size.
    const double unlimited = Compress(kGainHeap, {})->GetCurStats().size;
    for (const std::string key : {"thresholdBits", "minGainEst"}) {
        const auto table = Compress(kGainHeap, {key + " = 25"});
        ExpectFreshCover(*table);
        EXPECT_GT(table->GetNumSets(), 0u) << key;
        EXPECT_GT(table->GetCurStats().size, unlimited) << key;
    }
}

TEST_F(ZevaZiziTest, TheEstimatingCompressorsRefuseWhatTheyCannotRead) {
    const auto failureOf = [&](const std::string& algo, const std::string& keys = {}) {
        return FailureOf([&] { Compress(algo, {keys}); });
    };
    // These checks come before Bin, since a binned database is refused with a message of its own.
    EXPECT_THAT(failureOf("zoruZA-cccoverpartial"), HasSubstr("use cccoverpartial-usg."));
    EXPECT_THAT(failureOf("raroDU-cccoverpartial-usg"),
                HasSubstr("use coverpartial-usg-orderly or coverpartial-alt-orderly."));
    EXPECT_THAT(failureOf(kTopK, "numTopCandidates = 0"), HasSubstr("numTopCandidates"));
    db->Bin();
    EXPECT_THAT(failureOf(kGainHeap), HasSubstr("unbin"));
    EXPECT_THAT(failureOf("raroDU-coverpartial-alt-orderly"), HasSubstr("unbin"));
}

}  // namespace
}  // namespace kav::test
