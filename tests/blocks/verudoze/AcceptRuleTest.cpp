/*
 * Feeds CheckGainInEachCTs with sizes built from chosen gains and compares its verdict, printed as
 * text, with the expected one.
 */
#include <gtest/gtest.h>

#include "blocks/verudoze/AcceptRule.h"
#include "qtils/Format.h"

namespace kav::test {
namespace {

TEST(AcceptRule, PutsACandidateWhereItSavesMost) {
    struct Case {
        std::vector<double> dbGains;
        double splitEntry;
        double commonEntry;
        uint32_t table;
        std::string verdict;
    };
    // In the first row the splits save 15 - 10 and 13 - 10, together 8, against 28 - 21 = 7 for
    // the common table, so the splits win; best is the largest single gain, 7. At a common entry
    // of 20 both sides save 8 and the common table takes the tie.
    const Case cases[] = {
        {{15, 13}, 10, 21, 2, "splits [0 1], best 7.0"},
        {{15, 13}, 10, 19, 2, "common [], best 9.0"},
        {{15, 13}, 10, 20, 2, "common [], best 8.0"},
        {{8, 8}, 10, 10, 2, "common [], best 6.0"},
        {{-3, 14}, 10, 10, 2, "splits [1], best 4.0"},
        {{4, 4}, 10, 10, 2, "none [], best -2.0"},
        {{0, 11.1}, 10.1, 0, 1, "splits [1], best 1.0"},
        {{0, 10.9}, 10, 0, 1, "none [], best 0.9"},
        {{15}, 10, 12, 1, "common [], best 5.0"},
    };
    for (const Case& c : cases) {
        JointSizes committed(c.dbGains.size());
        // A large base puts rounding errors into the differences, so the gain of 11.1 - 10.1 may
        // not be exactly 1.
        committed.dbSizes.assign(c.dbGains.size(), 123456.7);
        JointSizes tentative = committed;
        for (size_t split = 0; split < c.dbGains.size(); ++split) {
            tentative.dbSizes[split] -= c.dbGains[split];
            tentative.modelCosts[split] += c.splitEntry;
        }
        tentative.modelCosts.back() += c.commonEntry;

        const Verdict verdict = CheckGainInEachCTs(committed, tentative, c.table);
        const char* place = verdict.isCommon ? "common" : verdict.IsAccepted() ? "splits" : "none";
        EXPECT_EQ(Format("%s [%s], best %.1f", place, Join(verdict.splits), verdict.bestGain),
                  c.verdict);
    }
}

}  // namespace
}  // namespace kav::test
