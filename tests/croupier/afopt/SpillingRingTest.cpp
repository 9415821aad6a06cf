/*
 * Checks a ring of pages that keeps the newest records in memory and moves older ones to a private
 * file. Append reserves words and returns a position; Locate gives access while the record is in
 * memory, and ReadFromFile fetches it later. The file goes away with its ring.
 */
#include <limits>

#include <gtest/gtest.h>

#include "croupier/afopt/closed/SpillingRing.h"
#include "qtils/Failure.h"
#include "qtils/ScopedValue.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using Afopt::SpillingRing;

/// Two pages of 16 words in memory.
Afopt::CParameters TwoSmallPages() {
    Afopt::CParameters parameters{.bufferSize = 128, .pageSize = 64};
    parameters.SetBufParameters(64);
    return parameters;
}

class SpillingRingTest : public testing::Test {
protected:
    TempDir dir;
    ScopedValue<std::string> workingDir{Zaro::sWorkingDir, dir.Path()};
};

TEST_F(SpillingRingTest, EveryRecordReadsBackFromMemoryOrFromThePrivateFile) {
    {
        SpillingRing ring(TwoSmallPages());
        const SpillingRing other(TwoSmallPages());
        // Each ring has a file of its own, even when both start in the same second.
        EXPECT_EQ(dir.List().size(), 2u);

        std::vector<std::pair<SpillingRing::Position, std::vector<uint32_t>>> records;
        for (uint32_t number = 1; number <= 40; ++number) {
            // Lengths run from 1 to 16 words, so the longest fills a page: number 9 gives 1 + 63 %
            // 16 = 16. The 40 records take 340 words, against 32 in memory.
            std::vector<uint32_t> words(1 + number * 7 % 16);
            for (size_t i = 0; i < words.size(); ++i) words[i] = number * 1000 + i;
            const SpillingRing::Position position = ring.Append(words.size());
            // Filled before the next Append, which may move the page out.
            std::ranges::copy(words, ring.Locate(position));
            records.emplace_back(position, std::move(words));
        }
        size_t numOnDisk = 0;
        for (const auto& [position, expected] : records) {
            std::vector<uint32_t> words(expected.size());
            if (ring.IsInMemory(position)) {
                std::copy_n(ring.Locate(position), words.size(), words.begin());
            } else {
                ring.ReadFromFile(position, words);
                ++numOnDisk;
            }
            EXPECT_EQ(words, expected) << "at " << position;
        }
        // Makes sure that both ways of reading were taken.
        EXPECT_GT(numOnDisk, records.size() / 2);
        EXPECT_LT(numOnDisk, records.size());
    }
    EXPECT_TRUE(dir.List().empty());
}

TEST_F(SpillingRingTest, AStreamTooLongToAddressIsAnError) {
    {
        SpillingRing ring(TwoSmallPages());
        // Moves the end to the last position that can be expressed, so one more word is too many.
        ring.Skip(std::numeric_limits<SpillingRing::Position>::max() - ring.GetSize());
        EXPECT_THROW(ring.Append(1), FatalFault);
        EXPECT_THROW(ring.Skip(1), FatalFault);
    }
    EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace kav::test
