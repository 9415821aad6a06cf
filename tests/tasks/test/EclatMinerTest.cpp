#include <sstream>

#include <gtest/gtest.h>

#include "support/MiningOracle.h"
#include "tasks/test/EclatMiner.h"

namespace kav::test {
namespace {

using Supports = std::map<Items, uint32_t>;

std::string Mine(const Database& db, const std::string& settings,
                 bool (EclatMiner::*search)() = &EclatMiner::MineFIS) {
    Config config;
    std::istringstream text(settings);
    text >> config;
    EclatMiner miner(db, config);
    testing::internal::CaptureStdout();
    (miner.*search)();
    return testing::internal::GetCapturedStdout();
}

Items ItemsBetween(const std::string& line, char open, char close) {
    const size_t start = line.find(open) + 1;
    std::istringstream numbers(line.substr(start, line.find(close) - start));
    return {std::istream_iterator<Item>(numbers), {}};
}

/// Every set that the lines stand for; none may come twice.
Supports Expand(const std::string& output) {
    Supports sets;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        Rows unions = {ItemsBetween(line, ':', '(')};
        for (const Item extension : ItemsBetween(line, '[', ']')) {
            for (size_t i = unions.size(); i-- > 0;) {
                unions.push_back(unions[i]);
                unions.back().push_back(extension);
            }
        }
        for (Items& set : unions) {
            std::ranges::sort(set);
            EXPECT_TRUE(sets.insert({set, ItemsBetween(line, '(', ')').at(0)}).second) << line;
        }
    }
    return sets;
}

/// With some rows of each item alone, none is rare enough to end the leading ones.
std::unique_ptr<Database> RandomDatabase(uint32_t seed, uint32_t minsup) {
    constexpr Item kNumItems = 10;
    Rows rows = RandomRows(seed, 40, kNumItems, 0.6);
    for (Item item = 0; item < kNumItems; ++item) rows.insert(rows.end(), minsup + 1, {item});
    return MakeDatabase(rows, kAllTypes[seed % 3]);
}

Supports BruteForce(const Database& db, uint32_t minSupport) {
    Supports sets;
    for (const auto& [set, counts] : FrequentSets(db, minSupport)) sets[set] = counts.second;
    return sets;
}

TEST(EclatMiner, FindsWhatBruteForceFinds) {
    for (uint32_t seed = 0; seed < 18; ++seed) {
        const uint32_t minsup = 1 + seed / 3;
        const auto db = RandomDatabase(seed, minsup);
        EXPECT_EQ(Expand(Mine(*db, Format("minsup = %d", minsup))), BruteForce(*db, minsup + 1))
            << "seed " << seed;
    }
}

TEST(EclatMiner, FindsTheMostFrequentItemsAsBruteForceDoes) {
    for (uint32_t seed = 0; seed < 18; ++seed) {
        const auto db = RandomDatabase(seed, 2);
        const auto top = std::ranges::max(db->GetAlphabetNumRows());
        EXPECT_EQ(Expand(Mine(*db, "", &EclatMiner::MineMFIS)), BruteForce(*db, top))
            << "seed " << seed;
    }
}

TEST(EclatMiner, KeepsToItsThresholds) {
    const Rows rows = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1}, {0}, {1}, {2}};
    const struct {
        Rows rows;
        std::string settings;
        std::string expected;
    } cases[] = {
        // A rare item ends the leading ones.
        {{{0, 3}, {0, 3}, {1, 2}, {1, 3}}, "", "1 : 0 (2) []\n1 : 1 (2) []\n"},
        // A pair needs more than `minsup` rows.
        {{{0, 1}, {0, 1}, {0}, {1}}, "", "1 : 0 (3) []\n1 : 1 (3) []\n"},
        {{{0, 1}, {0, 1}}, "", "1 : 0 (2) [1 ]\n1 : 1 (2) []\n"},
        {rows, "maxsup = 5\nmaxlen = 2",
         "2 : 0 1 (4) []\n2 : 0 2 (3) []\n2 : 1 2 (3) []\n1 : 2 (4) []\n"},
        // Short rows do not count, which makes 1 an extension of 0 and no longer its child.
        {{{0, 1}, {0, 1}, {0, 1}, {0}}, "minlen = 2", ""},
        {rows, "minsup = 8", ""},
        {{}, "", ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Mine(*MakeDatabase(each.rows), each.settings), each.expected) << each.settings;
    }
    const Rows pairs = {{0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 2},
                        {0, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {0}};
    // Once a pair has raised the threshold, a later one that ties with it is not reached.
    EXPECT_EQ(Mine(*MakeDatabase(pairs), "minlen = 2", &EclatMiner::MineMFIS), "2 : 0 2 (4) []\n");
}

}  // namespace
}  // namespace kav::test
