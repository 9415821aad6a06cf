// The commands of task class "dissim".

#include <cmath>
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/FileUtils.h"
#include "support/TabularData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::AllOf;
using testing::DoubleNear;
using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

// Ends each copy with a newline, so the result can be joined directly to further rows or report
// lines. A count of zero gives an empty text.
std::string Repeated(const std::string& line, int count) {
    std::string text;
    while (count-- > 0) text += line + "\n";
    return text;
}

/// The figures of one line of a text, counted from 0.
std::vector<double> Figures(const std::string& text, int number) {
    std::istringstream lines(text);
    std::string line;
    while (number-- >= 0) std::getline(lines, line);
    std::istringstream figures(line);
    return {std::istream_iterator<double>(figures), {}};
}

// Base of the fixtures below. Each of them writes its input into the workbench, builds a settings
// text, sends it through Run and then checks the exit status, the printed text or the result file.
class DissimilarityTest : public testing::Test {
protected:
    Outcome Run(const std::string& command, const std::string& settings) const {
        // The caller's settings come last, and the fixtures rely on this: they give defaults first
        // and let a test repeat a name, such as dbname or lpcoffset, to replace the earlier value.
        return mBench.Run("taskclass = dissim\ncommand = " + command + "\n" + settings);
    }

    void ExpectRefusal(const Outcome& outcome, const std::string& text) const {
        // A refusal is exit status 1 together with its reason in the captured out text. Both are
        // expectations and not assertions, so a test goes on to its next case after a mismatch.
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_THAT(outcome.out, HasSubstr(text));
    }

    Workbench mBench;
};

class GivenTablesTest : public DissimilarityTest {
protected:
    GivenTablesTest() {
        // Table a has to agree with this data: {1, 2} covers three rows, item 1 alone covers the
        // fourth, and item 2 is left with usage 0 although three rows hold it. binned.dat states
        // the same four rows with their counts in brackets. Table b has single items only, with
        // item 1 used once and item 2 four times.
        mBench.Write("a.dat", Repeated("1 2", 3) + "1\n");
        mBench.Write("binned.dat", "1 2 (3)\n1 (1)\n");
        mBench.Write("a.ct", "kavct-1.0\n1 3 2 0\n1 2 (3,3) \n0 (0,0)\n1 (1,4)\n2 (0,3)\n");
        mBench.Write("b.dat", "1 2\n2\n2\n2\n");
        mBench.Write("b.ct", "kavct-1.0\n0 3 1 0\n0 (0,0)\n1 (1,1)\n2 (4,4)\n");
    }

    Outcome Compare(const char* db1, const char* ct1, const char* db2, const char* ct2) const {
        // Databases are named with or without an extension, but tables always without: "a" stands
        // for a.ct.
        return Run("gimmethedistance", Format("dsDir = ./\ndb1 = %s\nct1 = %s\ndb2 = %s\nct2 = %s",
                                              db1, ct1, db2, ct2));
    }

    std::string Distance(const char* db1, const char* ct1, const char* db2, const char* ct2) const {
        // Every comparison reports to the same file name, so it is read straight after its own run
        // and before another one can replace it.
        EXPECT_EQ(Compare(db1, ct1, db2, ct2).status, 0);
        return mBench.Read("dissimilarity.txt");
    }
};

TEST_F(GivenTablesTest, IsWhatTheLengthsComeToByHand) {
    // With one added, of 8 in all: {1, 2} is used 4 times, 1 twice and 2 once in table a; in table
    // b, 1 twice and 2 five times.
    const double bTwo = std::log2(8.0 / 5);
    // The total of 8 includes item 0, which no row uses but which still counts 1 after the
    // addition: 4 + 2 + 1 + 1 in table a. Lengths there are log2(8/4) = 1 for {1, 2}, 2 for item 1
    // and 3 for item 2. So three rows {1, 2} and one row {1} take 3 * 1 + 2 = 5 bits.
    const double aUnderA = 3 * 1 + 2, aUnderB = 4 * 2 + 3 * bTwo;
    const double bUnderA = 1 + 3 * 3, bUnderB = 2 + 4 * bTwo;
    // The distance is the larger of the two relative losses, which makes it symmetric. Here they
    // are about 1.007 for data a and 1.122 for data b, so the second decides.
    const std::string expected =
        Format("%f\n", std::max(aUnderB / aUnderA - 1, bUnderA / bUnderB - 1));

    EXPECT_EQ(Distance("a.dat", "a", "b.dat", "b"), expected);
    EXPECT_EQ(Distance("b.dat", "b", "a.dat", "a"), expected);
    EXPECT_EQ(Distance("a.dat", "a", "a.dat", "a"), "0.000000\n");
    EXPECT_EQ(Distance("binned.dat", "a", "b.dat", "b"), expected);
    EXPECT_EQ(Distance("b.dat", "b", "binned.dat", "a"), expected);
    // Here the term of the binned data is the larger one.
    mBench.Write("c.dat", "1\n2\n");
    // The two rows of c.dat lose only about 0.867, against 1.007 for the binned data. If the
    // bracketed counts were ignored, the binned term would drop to about 0.559 and the other would
    // win, so this case shows that they are applied.
    EXPECT_EQ(Distance("binned.dat", "a", "c.dat", "b"), Format("%f\n", aUnderB / aUnderA - 1));
}

TEST_F(GivenTablesTest, RefusesWhatCannotBeCompared) {
    mBench.Write("wider.dat", "1 2 3\n");
    ExpectRefusal(Compare("a.dat", "a", "wider.dat", "a"), "'usealphabetsize'");
    // This database keeps to items 0 to 2, as a.dat does, so the refusal has to come from the
    // differing translators and not from the alphabet size.
    mBench.Write("coded.db",
                 "kav-1.6\nmi: nR=1 nT=1 nI=3 aS=3 sS=0 mL=3 b?=0 c?=0 tid?=0\nab: 0 1 2\n"
                 "ac: 1 1 1\nit: 2 0 1\n3: 0 1 2\n");
    ExpectRefusal(Compare("a.dat", "a", "coded", "a"), "translators of the two databases differ");
    ExpectRefusal(Compare("a.dat", "a", "b.dat", "missing"), "missing.ct");

    // A directory under the name of the result file keeps the file from being opened, and a run
    // that cannot write its result must fail.
    std::filesystem::create_directory(mBench.Path("dissimilarity.txt"));
    EXPECT_EQ(Compare("a.dat", "a", "b.dat", "b").status, 1);
}

class ClassDistancesTest : public DissimilarityTest {
protected:
    /// Classes 4 and 6 have the same rows, 5 has others, and 7 has none.
    Outcome Compare(const std::string& classes, const std::string& settings) const {
        // The bracketed counts make ten rows per class, six with a pair and four with a single
        // item, and the header totals agree with them: 30 rows, 78 items. Item 7 belongs to the
        // alphabet but occurs in no row.
        mBench.Write(
            "data/three.db",
            "kav-1.6\nmi: nR=6 nT=30 nI=78 aS=8 sS=0 mL=3 b?=1 c?=0 tid?=0\n"
            "ab: 0 1 2 3 4 5 6 7\nac: 20 12 10 6 10 10 10 0\ncl: " +
                classes +
                "\n3: 0 1 4 (6)\n2: 0 4 (4)\n3: 2 3 5 (6)\n2: 2 5 (4)\n3: 0 1 6 (6)\n2: 0 6 (4)\n");
        return Run("classdistances",
                   "iscname = three-all-1d\nalgo = coverpartial\nlpcfactor = 1\nlpcoffset = 1\n" +
                       settings);
    }

    std::string Report(int offset = 1) const {
        // The offset is part of the report's name, so a test that changes lpcoffset must pass the
        // same value here.
        return mBench.Read(Format("xps/three-all-1d_1_%d_classdistance.txt", offset));
    }
};

TEST_F(ClassDistancesTest, ComparesEveryPairOfClassesThatHaveRows) {
    // Of 19 usages: a pair 7 times and an item 5 times, against single uses in the other's table.
    const double distance =
        16 * std::log2(19) / (6 * std::log2(19 / 7.0) + 4 * std::log2(19 / 5.0)) - 1;
    for (const char* type : {"uint16", "bai32", "bm128"}) {
        EXPECT_TRUE(Compare("4 5 7 6", Format("datatype = %s", type)).Printed("7 has no rows"));
        // Class 7 is left out with a notice and the run goes on. Classes 4 and 6 are at distance
        // 0, so the average is two distances over three pairs.
        EXPECT_EQ(Report(),
                  Format("4 <> 5 :: %.2f\n4 <> 6 :: 0.00\n5 <> 6 :: %.2f\n\nAvgDS = %.2f\n",
                         distance, distance, distance * 2 / 3));
    }
}

TEST_F(ClassDistancesTest, SaysWhyAFigureIsNoNumber) {
    // One class makes no pair, and the average over nothing is printed as nan.
    EXPECT_TRUE(Compare("4", "").Printed("no two classes"));
    EXPECT_EQ(Report(), "\nAvgDS = nan\n");
    // Without the offset, an item that the other class's table does not use has usage 0 and so an
    // infinite code length.
    EXPECT_TRUE(Compare("4 5", "lpcoffset = 0").Printed("with lpcoffset = 0"));
    EXPECT_EQ(Report(0), "4 <> 5 :: inf\n\nAvgDS = inf\n");

    mBench.Write("data/plain.dat", "1 2\n");
    ExpectRefusal(Compare("4", "iscname = plain.dat-all-1d"), "no class definition");
}

class ResamplingTest : public DissimilarityTest {
protected:
    /// An ordinary run, which leaves its collection behind and several snapshots.
    void Compress(const std::string& rows, const std::string& settings = {}) {
        mBench.Write("data/rows.dat", rows);
        mBench.RunOk(
            "taskclass = main\ncommand = compress\ndbname = rows.dat\ndbinencoding = fimi\n"
            "iscname = rows-all-2d\nalgo = coverpartial\nprunestrategy = pop\nreportsup = 5\n" +
            settings);
        mRun = FileUtils::DirName(mBench.FindOne("xps/*/*/time.log"));
        // Drops the separator that ends the directory name, because TakeSynopsis also appends
        // stems that continue the name itself.
        mRun.pop_back();
    }

    Outcome Resample(const std::string& command, const std::string& settings) const {
        // std::size counts the terminating null of "xps", so it is 4 and the slash is cut off too.
        // That leaves the path relative to xps.
        return Run(command, Format("dbname = data/rows.dat\nctdir = %s\nnumtimes = 3\n%s",
                                   mRun.substr(std::size("xps")), settings));
    }

    /// What the experiment wrote, after which its directory is removed.
    std::string TakeSynopsis(const std::string& stem) const {
        // The stem decides where to look: "/idbd-" is inside the run's directory, while "nidbdf-"
        // is beside it, in a name that begins with the run's. Removing the directory afterwards
        // lets the next search find a single match.
        const std::string path =
            mBench.FindOne(mRun + stem + "*/synopsis - innerdatabasedistances.txt");
        const std::string synopsis = mBench.Read(path);
        std::filesystem::remove_all(mBench.Path(FileUtils::DirName(path)));
        return synopsis;
    }

    std::string mRun;
};

TEST_F(ResamplingTest, EverySampleIsCompressedAfreshAndReadFromItsFinalTable) {
    // Every sample is 20 equal rows: one element used 21 times, out of 25 with the 4 items.
    Compress(Repeated("1 2 3", 40), "iscifmined = store");
    // Carries the name that a sample's own candidates could have. A run that picked it up would
    // not get the expected figures.
    mBench.Write("data/candidates/sdb0-all-2d.isc", "not this sample's");
    // A row costs about 0.2515 bits under a sample's table and 0.1343 under the whole one. The
    // smaller term is therefore negative, about -0.466, and the larger about 0.873.
    const double sampleRow = std::log2(25 / 21.0), wholeRow = std::log2(45 / 41.0);
    const double minD = wholeRow / sampleRow - 1, maxD = sampleRow / wholeRow - 1;
    const std::string toWhole = Format("%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", 40 * sampleRow,
                                       40 * wholeRow, 20 * wholeRow, minD, maxD);
    const std::string terms = Format("%.4f\t%.4f", minD, maxD);
    const std::string expected =
        Format("0.0000\t0.0000\t%s\t%s\n", terms, terms) +
        Format("s1s2dist:s2s1,s1s1,s1s2,minD,maxD\n%1$.4f\t%1$.4f\t%1$.4f\t0.0000\t0.0000\n",
               20 * sampleRow) +
        "os1dist:s1o,oo,os1,minD,maxD\n" + toWhole + "os2dist:s2o,oo,os2,minD,maxD\n" + toWhole;

    mBench.Write("data/binned.dat", "1 2 3 (40)\n");
    for (const char* settings : {"putback = 0", "putback = 1", "dbname = data/binned.dat",
                                 "dbname = data/binned.dat\nputback = 1"}) {
        const Outcome outcome = Resample("innerdbdists", settings);
        ASSERT_EQ(outcome.status, 0) << outcome;
        // Two samples for each of the three repetitions. They are counted before TakeSynopsis
        // removes their directory.
        EXPECT_THAT(mBench.Find(mRun + "/idbd-*/sdb?-*/time.log"), SizeIs(6));
        EXPECT_EQ(TakeSynopsis("/idbd-"), expected) << settings;
    }
    EXPECT_EQ(Resample("innerdbdiststofull", "putback = 1").status, 0);
    EXPECT_EQ(TakeSynopsis("nidbdf-"), Repeated(terms, 3) + "avgs:\n" + terms + "\n");
    // The planted file and the one stored by the first compression; the samples have added none.
    EXPECT_THAT(mBench.Find("data/candidates/*"), SizeIs(2));
}

TEST_F(ResamplingTest, SamplesResembleTheirDatabase) {
    Compress(DependentColumns(301), "datatype = bai32");
    EXPECT_EQ(Resample("innerdbdiststofull", "").status, 0);
    EXPECT_EQ(TakeSynopsis("nidbdf-"), Repeated("0.0000\t0.0000", 3) + "avgs:\n0.0000\t0.0000\n");

    EXPECT_EQ(Resample("innerdbdists", "putback = 1").status, 0);
    EXPECT_THAT(mBench.ReadOne("*/sdb1.db"), HasSubstr("nR=151 "));
    // Random draws differ, hence the tolerance. The size is checked too because Each also accepts
    // an empty list.
    EXPECT_THAT(Figures(TakeSynopsis("/idbd-"), 0), AllOf(SizeIs(6), Each(DoubleNear(0, 0.3))));
}

TEST_F(ResamplingTest, WarnsWhenItsRunDidNotFinish) {
    const std::string warning = "did not finish";
    for (const std::string task : {"main", "compress_ng"}) {
        SCOPED_TRACE(task);
        Compress(Repeated("1 2 3", 40), "taskclass = " + task);
        EXPECT_THAT(Resample("innerdbdiststofull", "").out, Not(HasSubstr(warning)));

        // As a run that was killed, or failed to write a result, leaves its directory.
        std::filesystem::remove(mBench.Path(mRun + "/time.log"));
        // The missing time.log is what marks the run as unfinished. It leads to a warning that
        // names the run, but the experiment still completes.
        const Outcome outcome = Resample("innerdbdiststofull", "");
        EXPECT_EQ(outcome.status, 0) << outcome;
        EXPECT_THAT(outcome.out, HasSubstr(warning));
        EXPECT_THAT(outcome.out, HasSubstr(FileUtils::BaseName(mRun)));
        // The next run is then the only one.
        std::filesystem::remove_all(mBench.Path("xps"));
        std::filesystem::create_directory(mBench.Path("xps"));
    }
}

// A draw with replacement holds the rows of all its samples at once. One that cannot fit under the
// memory cap is refused before anything is drawn, and before the database is read where the
// settings alone show it: no row takes less than an empty set.
TEST_F(ResamplingTest, RefusesADrawThatCannotFitUnderTheMemoryCap) {
    Compress(Repeated("1 2 3", 40));
    const std::string refusal = "Setting 'picknumrows' is ";
    // With three repetitions of two samples, 100000 rows each would leave less than 2 bytes a row
    // in 1 MB, which is too little whatever the data. At 3000 each there are nearly 60 bytes a
    // row, so the size of the actual rows has to decide.
    const struct {
        std::string command, settings;
        bool readsTheDatabase;
    } cases[] = {
        {"innerdbdists", "picknumrows = 100000", false},
        {"innerdbdiststofull", "picknumrows = 100000", false},
        // A row of this database takes more than the least that a row can take.
        {"innerdbdists", "picknumrows = 3000", true},
        {"innerdbdiststofull", "picknumrows = 5500", true},
    };
    for (const auto& [command, settings, readsTheDatabase] : cases) {
        SCOPED_TRACE(command + ": " + settings);
        const Outcome outcome = Resample(command, "putback = 1\nmaxmemusage = 1\n" + settings);
        ExpectRefusal(outcome, refusal);
        EXPECT_THAT(outcome.out, HasSubstr("does not fit in memory under maxmemusage (1 MB)."));
        EXPECT_THAT(outcome.err, HasSubstr(settings + "; at most "));
        // The printed database line shows on which side of the reading the refusal came.
        EXPECT_EQ(outcome.Printed("** Database ::"), readsTheDatabase);
        EXPECT_THAT(mBench.Find(mRun + "*dbd*"), testing::IsEmpty());
    }
    // The cap bounds the draw, and not what the process holds besides.
    EXPECT_EQ(Resample("innerdbdists", "putback = 1\nmaxmemusage = 1\npicknumrows = 20").status, 0);
}

TEST_F(ResamplingTest, RefusesOrExplainsWhatGivesNoFigures) {
    Compress("1 2\n");
    ExpectRefusal(Resample("innerdbdists", "ctdir = nowhere"), "Code table directory not found.");
    ExpectRefusal(Resample("innerdbdists", "putback = 1\npicknumrows = 0"), "at least 1");
    // Without replacement, a single row cannot fill two samples.
    ExpectRefusal(Resample("innerdbdists", ""), "too few rows");
    ExpectRefusal(Resample("innerdbdiststofull", "numtimes = 0"), "(1 to 4294967295), but is '0'.");
}

}  // namespace
}  // namespace kav::test
