/*
 * Feeds small hand-written answer files to the readers of outside estimates and compares the
 * values they fill in for one damaged table. Each test writes its text into a temporary directory,
 * so the cases also fix the accepted spellings, line ends and error messages. The valid cases
 * share `MakeDamaged`, while the refusals call the readers directly.
 */
#include <gmock/gmock.h>

#include "support/Failures.h"
#include "support/TabularData.h"
#include "support/TempDir.h"
#include "tasks/miss/AnswerFiles.h"
#include "tasks/miss/OutsideEstimation.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

const Columns kColumns = {{1, 2}, {3, 4}, {5, 6}};

/// Row 0 has lost everything, row 1 nothing, and row 2 its first value.
DamagedDatabase MakeDamaged() {
    DamagedDatabase damaged(*MakeTable({{1, 3, 5}, {1, 3, 5}, {2, 4, 6}}, kColumns));
    // Taken out from the last column to the first, whereas the estimates below are expected in
    // column order.
    for (const Item value : {5, 3, 1}) damaged.Remove(0, value);
    damaged.Remove(2, 2);
    return damaged;
}

TEST(AnswerFiles, ProbabilitiesEstimateTheFirstMissingColumnOfEachDamagedRow) {
    const TempDir dir;
    // Only the damaged rows 0 and 2 have a line, and for both the first missing column is {1, 2}.
    // A tie goes to the first value, and 0 for both values gives no estimate. A third number does
    // not count: 0.7 does not beat 0.2, and "0 0 1" leaves row 2 empty.
    const std::tuple<std::string, ValueChoice, RowValues> cases[] = {
        {"0.5 5e-1\r\n0.1 0.2 0.7", ValueChoice::MostProbable, {{1}, {}, {2}}},
        {"0 0\n0 1\n", ValueChoice::MostProbable, {{}, {}, {2}}},
        {"0 1\n0 0 1\n", ValueChoice::Draw, {{2}, {}, {}}},
    };
    for (const auto& [text, choice, expected] : cases) {
        EXPECT_EQ(EstimateFromProbabilityFile(dir.Write("p", text), MakeDamaged(), choice),
                  expected);
    }
}

TEST(AnswerFiles, ANetworkEstimatesParentsFirst) {
    const TempDir dir;
    const std::string path =
        dir.Write("n",
                  "2 1 2  ((3 5) 1 0) ((3 6) 1 0) ((4 5) 0.0 1.0) ((4 6) 0 0)\r\n"
                  "1,2####5::0,1####6::1,0\n"
                  "0 (1 0)");
    // Row 0 is filled from its last column: column 2 has no parents and gives 5, column 1 given 5
    // gives 4, and column 0 given (4 5) gives 2. Row 2 meets (4 6) with 0 for both values, where
    // the first one, 1, still counts as most probable.
    EXPECT_EQ(EstimateFromNetworkFile(path, MakeDamaged(), ValueChoice::MostProbable),
              (RowValues{{2, 4, 5}, {}, {1}}));
    // A draw has nothing to choose from when both probabilities are 0, so row 2 stays without an
    // estimate.
    EXPECT_EQ(EstimateFromNetworkFile(path, MakeDamaged(), ValueChoice::Draw),
              (RowValues{{2, 4, 5}, {}, {}}));
}

TEST(AnswerFiles, BrokenOnesAreRefused) {
    const TempDir dir;
    const std::pair<std::string, std::string> probabilities[] = {
        {"0 1\n", "too few lines"},
        {"0 1\n1\n", "Expected a probability. [" + dir.Path("p") + ", line 2"},
        {"0,1\n", "Expected a probability."},
        {"0 NaN\n", "nan is not a probability."},
        {"-1 2\n", "-1 is not a probability."},
    };
    for (const auto& [text, failure] : probabilities) {
        const std::string path = dir.Write("p", text);
        EXPECT_THAT(FailureOf([&] {
                        ReadProbabilityFile(path, std::vector<size_t>{2, 2});
                    }),
                    HasSubstr(failure));
    }
    // Each line describes one column, so `kColumns` needs three. 65539 is 65536 + 3 and would pass
    // for the valid 3 if it were cut to 16 bits.
    const std::pair<std::string, std::string> networks[] = {
        {"0 (1 0)\n0 (1 0)\n", "too few lines"},
        {"0 (1)\n", "Expected a probability."},
        {"(0 1 0)\n", "Expected the number of parent columns."},
        {"4000000000 1\n", "Expected a parent column."},
        {"1 3\n", "Parent column 3 is unknown or repeated."},
        {"2 1 1\n", "Parent column 1 is unknown or repeated."},
        {"1 1  ((3) 1 0)\n", "Expected a parent value."},
        {"1 1  ((3) 1 0) ((7) 1 0)\n", "7 is not a value of any column."},
        {"1 1  ((65539) 1 0) ((4) 1 0)\n", "Number out of range."},
    };
    for (const auto& [text, failure] : networks) {
        const std::string path = dir.Write("n", text);
        EXPECT_THAT(FailureOf([&] { ReadNetworkFile(path, kColumns); }), HasSubstr(failure));
    }
}

}  // namespace
}  // namespace kav::test
