/*
 * Checks that the bounded text functions respect the given capacity, closing zero included, and
 * report what did not fit.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "qtils/BoundedCalls.h"

namespace kav::test {
namespace {

TEST(BoundedCalls, NeverWriteBeyondTheCapacity) {
    char text[5];
    // Returns the full length of 7, although only four digits fit.
    EXPECT_EQ(sprintf_s(text, sizeof text, "%d", 1234567), 7);
    EXPECT_STREQ(text, "1234");
    EXPECT_EQ(strcpy_s(text, 4, "word"), ERANGE);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(strcpy_s(text, 5, "word"), 0);
    EXPECT_EQ(memcpy_s(text, 1, "ab", 2), ERANGE);
    EXPECT_STREQ(text, "word");
    // The four digits need a fifth byte for the closing zero.
    EXPECT_EQ(_itoa_s(1000, text, 4, 10), ERANGE);
    EXPECT_EQ(_itoa_s(1000, text, 5, 37), EINVAL);
}

TEST(BoundedCalls, SpellIntegersInAnyRadix) {
    char text[70];
    EXPECT_STREQ(itoa(-255, text, 16), "-ff");
    EXPECT_STREQ(itoa(5, text, 1), "");
    // The magnitude 2^63 does not fit an int64_t, so plain negation would overflow.
    EXPECT_EQ(i64toa(INT64_MIN, text, 2), "-1" + std::string(63, '0'));
}

TEST(BoundedCalls, ScanStopsAtAFieldThatDoesNotFit) {
    char x[4] = {}, y[4] = {};
    int number = 0, position = 0;
    EXPECT_EQ(sscanf_s("x=abc y=defg 1", "x=%s y=%s %d", x, 4u, y, 4u, &number), 1);
    EXPECT_STREQ(x, "abc");
    EXPECT_STREQ(y, "");
    // The skipped 8 and %n do not count, which leaves three. A bracket that comes first in %[]a]
    // belongs to the set.
    EXPECT_EQ(sscanf_s("7% 8 a],bc.", "%d%% %*d %[]a],%2c%n.", &number, x, 4u, y, 2u, &position),
              3);
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(x, "a]");
    EXPECT_STREQ(y, "bc");
    EXPECT_EQ(position, 10);
    EXPECT_EQ(sscanf_s("x", "%d", &number), 0);
    EXPECT_EQ(sscanf_s("1", "%d %s", &number, x, 4u), 1);
    EXPECT_EQ(sscanf_s("", "%s", x, 4u), EOF);
}

}  // namespace
}  // namespace kav::test
