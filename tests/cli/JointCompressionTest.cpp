// Task class "verudoze", checked on the files that it writes.

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/Format.h"
#include "support/Failures.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Tests append their own settings to this text, so it must end with a newline. A key that is given
// again replaces the earlier one: SetUpTiny adds a second iscname, and the files of its run are
// named after tiny-all-0d.
const std::string kJoint =
    "taskclass = verudoze\ncommand = verudoze\nalgo = verudoze\nprunestrategy = pop\n"
    "iscname = tictactoe-all-10d\n";

/// A run on "tiny": {0, 1} in both classes, {2, 3} in the first alone, and one row without a class.
/// Its translator adds 10 to every item.
std::string SetUpTiny(const Workbench& bench) {
    // This is the row without a class. It holds items 0 and 1 but neither 4 nor 5, the items that
    // the `cl:` line lists.
    std::string rows = "2: 0 1\n";
    // Twelve rounds of five rows and the row above make the 61 rows of the header, and 2 + 12 * 13
    // = 158 items. Items 2 and 3 occur 12 times in either class, but together only beside item 4;
    // beside item 5 they are in separate rows. So only their pairing sets the classes apart.
    for (int i = 0; i < 12; ++i) rows += "3: 0 1 4\n3: 2 3 4\n3: 0 1 5\n2: 2 5\n2: 3 5\n";
    // The header is counted by hand and must change with the rows: item 0, for example, is in 1 +
    // 12 + 12 = 25 rows, the first entry of `ac:`.
    bench.Write("data/datasets/tiny.db",
                "kav-1.6\nmi: nR=61 nT=61 nI=158 aS=6 sS=400 mL=3 b?=0 c?=0 tid?=0\n"
                "ab: 0 1 2 3 4 5\nac: 25 25 24 24 24 36\nit: 10 11 12 13 14 15\ncl: 4 5\n" +
                    rows);
    return kJoint + "iscname = tiny-all-0d\n";
}

// The text of one table as the code-table file has it. The lines must bring their own newlines,
// since the next table's rule follows them directly; a table without sets is its header alone.
std::string TableText(std::string_view name, int numSets, std::string_view lines) {
    const std::string rule(59, '=');
    return Format("%s\nCT_%s :: #itemsets=%d%s\n%s\n%s", rule, name, numSets, std::string(35, ' '),
                  rule, lines);
}

/// "planted": {0, 1, 2} in every class, {3, 4, 5} only in class 20, {6, 7, 8} only in 21 and
/// {9, 10, 11} only in 22, and noise on every item but the classes, the planted ones too. The `cl:`
/// line lists the classes in the given order. Returns the configuration of a run on it.
std::string SetUpPlanted(const Workbench& bench, const std::vector<uint32_t>& classes) {
    // The seed is fixed and the standard lays down what mt19937 yields, so every call makes the
    // same rows. The order of the classes uses up no random numbers: it changes the `cl:` line and
    // nothing else, which is what makes runs with different orders comparable.
    std::mt19937 random(5);
    // Compares the raw number with a share of its maximum, because the standard distributions may
    // give other results with another library.
    const auto chance = [&](double share) { return random() < share * std::mt19937::max(); };
    std::map<uint32_t, uint32_t> counts;
    std::string rows;
    size_t numItems = 0;
    size_t maxLength = 0;
    constexpr int kNumRows = 240;
    for (int number = 0; number < kNumRows; ++number) {
        // The classes take turns, so each gets 80 of the 240 rows.
        const uint32_t kind = number % 3;
        std::set<uint32_t> row = {20 + kind};
        if (chance(0.5)) row.insert({0, 1, 2});
        // For kind 1 these are items 6, 7 and 8. About 40 of the 80 rows of a class get its set,
        // well above the minimum support of 10.
        if (chance(0.5)) row.insert({3 * kind + 3, 3 * kind + 4, 3 * kind + 5});
        for (uint32_t item = 0; item < 20; ++item) {
            // An item that is in the row already stays there once, as the row is a set. Three
            // given items meet by noise alone in about 240 * 0.08^3 = 0.12 rows, so noise hardly
            // makes a frequent triple.
            if (chance(0.08)) row.insert(item);
        }
        for (const uint32_t item : row) ++counts[item];
        numItems += row.size();
        maxLength = std::max(maxLength, row.size());
        rows += Format("%d: %s\n", row.size(), Join(row));
    }
    // The map is sorted by item, which keeps the `ab:` and `ac:` lines in step: the nth count
    // belongs to the nth item.
    std::vector<uint32_t> items;
    std::vector<uint32_t> itemCounts;
    for (const auto& [item, count] : counts) {
        items.push_back(item);
        itemCounts.push_back(count);
    }
    bench.Write("data/datasets/planted.db",
                Format("kav-1.6\nmi: nR=%d nT=%d nI=%d aS=%d sS=0 mL=%d b?=0 c?=0 tid?=0\n"
                       "ab: %s\nac: %s\ncl: %s\n",
                       kNumRows, kNumRows, numItems, items.size(), maxLength, Join(items),
                       Join(itemCounts), Join(classes)) +
                    rows);
    return kJoint + "iscname = planted-all-10d\n";
}

/// The lines of one table of a code-table file.
std::string TableLines(const std::string& codeTables, std::string_view name) {
    // Must be the same rule as in TableText, as its length is used to step over it.
    const std::string rule(59, '=');
    const size_t header = codeTables.find(Format("CT_%s :: ", name));
    // The answer matches no expected set and shows up in the failure message.
    if (header == std::string::npos) return "no table " + std::string(name);
    // The first rule after the name closes the header, and the 1 skips its newline. The next rule
    // opens the following table; the last table has none after it and runs to the end of the text.
    const size_t start = codeTables.find(rule, header) + rule.size() + 1;
    const size_t end = codeTables.find(rule, start);
    return codeTables.substr(start, end == std::string::npos ? end : end - start);
}

// The number behind the first '=' that follows the label. The text must contain the label:
// otherwise the search wraps to the start of the text and reads from there.
double NumberAfter(const std::string& text, std::string_view label) {
    return std::stod(text.substr(text.find('=', text.find(label)) + 1));
}

/// The sum of the middle column of the report's two blocks.
double SumOfBlocks(const std::string& report) {
    double sum = 0;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const size_t bar = line.find('|');
        // strtod stops at the next bar and gives 0 where no number follows the first one, so
        // headings add nothing to the sum.
        if (bar != std::string::npos) sum += std::strtod(line.c_str() + bar + 1, nullptr);
    }
    return sum;
}

TEST(JointCompression, WritesItsTables) {
    const Workbench bench;
    const Outcome outcome = bench.RunOk(SetUpTiny(bench));
    EXPECT_TRUE(outcome.Printed("Rows without a class are left out: 1 of 61.")) << outcome;
    bench.FindOne("xps/verudoze/tiny-all-0d-verudoze-a-ct-pop-*/__orvex beta a-ct bm128 pop");
    // Items are translated here: 12 13 is {2, 3}, in the table of the first class, and 10 11 is
    // {0, 1}, in the common one. {0, 1} is used 24 times but counted 25 times, as the count
    // includes the row without a class.
    EXPECT_EQ(bench.ReadOne("xps/*/ct-tiny-all-0d-0-*.ct"),
              "verudoze_ct-1.0\nmin_supp=0\tnum_alphabets=6\n" +
                  TableText("0", 1, "12 13 \t(12 , 12 , 24)\n") + TableText("1", 0, "") +
                  TableText("Common", 1, "10 11 \t(24 , 25 , 62)\n"));
    // The candidates keep their untranslated items. The size is the total after the set went in,
    // so it falls by the actual gain, not the estimated one: 154.095228 - 24.746864 = 129.348364.
    EXPECT_EQ(bench.ReadOne("xps/*/candidate-stats.csv"),
              "candidate, est. gain, act. gain, accepted, size, est. usg\n"
              "0-1,67.259160,67.259165,1,154.095228,24\n"
              "2-3,29.592583,24.746864,1,129.348364,12\n");
}

TEST(JointCompression, WritesOnlyWhatIsAskedFor) {
    const Workbench bench;
    bench.RunOk(SetUpTiny(bench) +
                "reportTranslated = no\nwriteStatsFile = no\nwriteReportFile = no\n");
    // The same set that WritesItsTables finds as 10 11.
    EXPECT_THAT(bench.ReadOne("xps/*.ct"), HasSubstr("\n0 1 \t(24 , 25 , "));
    EXPECT_THAT(
        bench.Find("xps/verudoze/*"),
        ElementsAre(EndsWith(" pop"), EndsWith(".ct"), EndsWith("/time.log"), EndsWith(".conf")));
}

// Each total agrees with fresh covers of the tables that the run ends with.
TEST(JointCompression, ReportsTheTotalOfEveryStrategy) {
    // No set can occur in 959 of the 958 rows, so the last case accepts nothing and ends with the
    // total it started from.
    const std::pair<std::string, double> cases[] = {
        {"", 28019.214700},
        {"runStrategy = rcta\n", 30923.316796},
        {"genStrategy = usg\n", 28374.877207},
        {"genStrategy = usg\nrunStrategy = rcta\n", 29805.019034},
        {"reEstimateAll = yes\n", 27173.021373},
        {"prunestrategy = post\n", 29552.323992},
        {"iscname = tictactoe-all-959d\n", 40677.295790},
    };
    for (const auto& [keys, total] : cases) {
        const Workbench bench;
        bench.RunOk(kJoint + keys);
        const std::string report = bench.ReadOne("xps/*/report.txt");
        // The start is the same for each case, since the strategies matter only once candidates
        // are tried.
        EXPECT_NEAR(NumberAfter(report, "(@start)"), 40677.295790, 1e-5) << keys;
        EXPECT_NEAR(NumberAfter(report, "(@end)"), total, 1e-5) << keys;
        EXPECT_NEAR(SumOfBlocks(report), total, 1e-5) << keys;
    }
}

// Each split numbers its rows from 0, so the rows of two common sets are counted split by split.
TEST(JointCompression, FindsWhatEachClassHasWhateverTheOrderOfTheClasses) {
    const std::vector<uint32_t> orders[] = {{20, 21, 22}, {21, 22, 20}, {22, 20, 21}};
    std::vector<double> totals;
    for (const std::vector<uint32_t>& order : orders) {
        SCOPED_TRACE("cl: " + Join(order));
        const Workbench bench;
        bench.RunOk(SetUpPlanted(bench, order));
        const std::string codeTables = bench.ReadOne("xps/*.ct");
        EXPECT_THAT(TableLines(codeTables, "Common"), HasSubstr("0 1 2 \t(")) << codeTables;
        for (uint32_t kind = 0; kind < 3; ++kind) {
            // Tables are numbered by position in the `cl:` line. With the order 21, 22, 20, class
            // 20 is split 2, so table 2 must hold 3 4 5. The tab and parenthesis in the pattern
            // make the set end there.
            const auto split = std::ranges::find(order, 20 + kind) - order.begin();
            EXPECT_THAT(TableLines(codeTables, std::to_string(split)),
                        HasSubstr(Format("%d %d %d \t(", 3 * kind + 3, 3 * kind + 4, 3 * kind + 5)))
                << codeTables;
        }
        totals.push_back(NumberAfter(bench.ReadOne("xps/*/report.txt"), "(@end)"));
    }
    // The rows are identical in the three runs, so the totals may differ by rounding only.
    EXPECT_NEAR(totals[1], totals[0], 1e-5);
    EXPECT_NEAR(totals[2], totals[0], 1e-5);
}

TEST(JointCompression, ListsTheLeastImportantSetLastAndWithItsSign) {
    const Workbench bench;
    bench.RunOk(kJoint);
    // The rule right behind the line shows that the set is the last of its table. Its third number
    // is below zero and must be printed as such.
    EXPECT_THAT(bench.ReadOne("xps/*.ct"), HasSubstr("\n11 18 25 \t(14 , 20 , -23)\n====="));
}

TEST(JointCompression, TakesADatabaseThatHasLabelsAlready) {
    const Workbench bench;
    bench.RunOk(
        "taskclass = datatrans\ncommand = convertdb\ndbname = tictactoe\n"
        "dbinencoding = kav\ndboutencoding = kav\ndbOutClassed = true\n");
    // The converted database gets a name of its own, which dbname then selects while the
    // collection name still says tictactoe.
    bench.Write("data/datasets/labelled.db", bench.ReadOne("data/datasets/*classed*"));
    bench.RunOk(kJoint + "dbname = labelled\n");
    const std::string report = bench.ReadOne("xps/*/report.txt");
    EXPECT_LT(NumberAfter(report, "(@end)"), NumberAfter(report, "(@start)"));
    // The rows of the two classes, 958 together.
    EXPECT_THAT(report, testing::ContainsRegex(" 332\n.* 626\n"));
}

TEST(JointCompression, GoesOnAfterAFileThatCannotBeWritten) {
    const Workbench bench;
    // Has to stay in scope during the run below.
    const FileSizeLimit limit(2000);
    const Outcome outcome = bench.Run(kJoint + "verbosity = 0\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.Printed("Cannot open CodeTable file for writing!\nFilename: ")) << outcome;
    EXPECT_TRUE(outcome.Printed("Cannot open report file for writing!\nFilename: ")) << outcome;
    EXPECT_TRUE(outcome.Printed("Second try failed as well..\n")) << outcome;
    bench.FindOne("xps/*/report.txt");
    // A run that succeeds leaves a time.log, as WritesOnlyWhatIsAskedFor shows; this one writes
    // its report but still counts as failed.
    EXPECT_THAT(bench.Find("xps/*/time.log"), testing::IsEmpty());
}

TEST(JointCompression, RefusesABadWordBeforeItReadsOrMinesAnything) {
    std::string withoutStrategy = kJoint;
    // The 20 characters are the whole line with its newline. Adding a setting could only replace
    // the key, not take it away.
    withoutStrategy.erase(withoutStrategy.find("prunestrategy = pop\n"), 20);
    const std::pair<std::string, std::string> cases[] = {
        {withoutStrategy, "Fatal: Required key 'prunestrategy' not found in config file."},
        {kJoint + "prunestrategy = prx", "Unknown Pruning Strategy: prx"},
        {kJoint + "reportcnd = lots", "Setting 'reportcnd' needs a number"},
        {kJoint + "reportiterwhat = some", "StringToReportType - Unknown report type: some\n"},
        {kJoint + "prunestrategy = pre", "Pre-pruning not supported."},
        {kJoint + "reportIter = nein", "Setting 'reportIter' takes yes or no, but is 'nein'."},
        {kJoint + "writeStatsFile = nein", "Setting 'writeStatsFile' takes yes or no"},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(settings);
        // Each case gets a fresh installation, so nothing from an earlier case can hide what this
        // one reads or writes.
        Workbench().ExpectRefusedBeforeReading(settings, message);
    }
}

// The minimum support is the number that begins the last part of the name, without the extension of
// a collection file; a warning says what is read when the rest is more than an order code.
TEST(JointCompression, WarnsWhenTheMinimumSupportIsNotReadAsWritten) {
    // An exponent belongs to the number, so 1e1d passes, whereas an underscore or comma ends it
    // and a fraction is cut off: 0.5 becomes 0. The warning quotes the part without the extension.
    const std::pair<std::string, std::string> cases[] = {
        {"tictactoe-all-10d", ""},
        {"tictactoe-all-10", ""},
        {"tictactoe-all-1e1d", ""},
        {"tictactoe-all-10d.bisc", ""},
        {"tictactoe-all-10.isc", ""},
        {"tictactoe-all-0.5d.isc", "The minimum support is a count: 0.5d is read as 0."},
        {"tictactoe-all-0.5d", "The minimum support is a count: 0.5d is read as 0."},
        {"tictactoe-all-1_0d", "The minimum support is a count: 1_0d is read as 1."},
        {"tictactoe-all-1,0d", "The minimum support is a count: 1,0d is read as 1."},
    };
    for (const auto& [name, warning] : cases) {
        // RunOk, because a doubtful support is worth a warning but does not stop the run.
        const Outcome outcome = Workbench().RunOk(kJoint + "iscname = " + name);
        if (warning.empty()) {
            EXPECT_FALSE(outcome.Printed("WARNING")) << outcome;
        } else {
            EXPECT_TRUE(outcome.Printed(" ** WARNING : " + warning + " **\n")) << outcome;
        }
    }
}

TEST(JointCompression, RefusesBadSettings) {
    // The first case keeps the task class and replaces only the command, so the message comes from
    // the class that was asked to handle it.
    const std::pair<std::string, std::string> cases[] = {
        {"command = compress", "HandleTask - Unable to handle task `compress`"},
        {"iscname = tictactoe-all-d", "The collection name has no minimum support."},
        {"genStrategy = best", "Unknown candidate estimation estrategy!!!"},
        {"runStrategy = all", "GetVeruDozeRunStrategy - Unknown run strategy!!!"},
        {"reportiterwhat = some", "StringToReportType - Unknown report type: some\n"},
    };
    const Workbench bench;
    for (const auto& [key, message] : cases) {
        const Outcome outcome = bench.Run(kJoint + key + "\n");
        EXPECT_EQ(outcome.status, 1) << key;
        EXPECT_TRUE(outcome.Printed(message)) << outcome;
    }
}

}  // namespace
}  // namespace kav::test
