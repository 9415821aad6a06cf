/*
 * Reads prepared files line by line and by byte counts, then takes one line apart with a
 * LineScanner. The reader owns the position in the file and knows the path and line number, which
 * is why the scanner is given the reader along with the line: its messages can then say where the
 * text went wrong. The end of the input is an empty result, while a file that cannot be read is a
 * failure.
 */
#include <gmock/gmock.h>

#include "qtils/LineScanner.h"
#include "support/Failures.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// Keeps every line as a string of its own, so the list does not depend on the reader going on to
// the next line.
std::vector<std::string> RemainingLines(LineReader& reader) {
    std::vector<std::string> lines;
    while (const auto line = reader.NextLine()) lines.emplace_back(*line);
    return lines;
}

TEST(LineReader, ReadsWholeLinesWhateverTheirLengthAndEnd) {
    const TempDir dir;
    const std::string longLine(300000, 'x');
    // The four lines end in CR LF, in a bare LF, in LF after 300000 characters, and with the file
    // itself. None of these ends may remain in the line or cost the last line.
    LineReader reader(dir.Write("in", "a\r\n\n" + longLine + "\nlast"), "unreadable");
    EXPECT_THAT(RemainingLines(reader), ElementsAre("a", "", longLine, "last"));
    EXPECT_EQ(reader.BytesLeft(), 0u);
}

TEST(LineReader, MixesLinesAndBytesAndGoesBack) {
    const TempDir dir;
    LineReader reader(dir.Write("in", "head\nab\ncd"), "unreadable");
    reader.NextLine();
    const LineReader::Position records = reader.Tell();
    // The line end counts as a byte here, unlike in NextLine. One byte is left afterwards, so the
    // request for two gives nothing rather than a shorter piece.
    EXPECT_EQ(reader.NextBytes(4), "ab\nc");
    EXPECT_EQ(reader.NextBytes(2), std::nullopt);
    // Going back must also work after a request that ran into the end of the file. From here 'ab',
    // the line end and 'cd' make 5 bytes.
    reader.Seek(records);
    EXPECT_EQ(reader.BytesLeft(), 5u);
    EXPECT_THAT(RemainingLines(reader), ElementsAre("ab", "cd"));
}

TEST(LineReader, RefusesWhatIsNoReadableFile) {
    const TempDir dir;
    EXPECT_EQ(FailureOf([&] { LineReader(dir.Path("none"), "unreadable"); }),
              "unreadable [" + dir.Path("none") + ": No such file or directory]");
    // A directory can be opened for reading on Linux, so it has to be refused expressly and not on
    // the first line read.
    EXPECT_THAT(FailureOf([&] { LineReader(dir.Path(), "unreadable"); }),
                EndsWith("Is a directory]"));
}

TEST(LineScanner, ParsesNumbersAndSaysWhereOneIsWrong) {
    const TempDir dir;
    const std::string path = dir.Write("in", "\n2:\t7 (0.5) 65536 -1\n");
    LineReader reader(path, "unreadable");
    reader.NextLine();
    LineScanner scanner(reader.RequireLine("cut short"), reader);
    EXPECT_EQ(scanner.TakeWord(), "2:");
    EXPECT_EQ(scanner.TakeNumber<uint16_t>(), 7);
    // What follows is '(', so there is no number. Nothing is consumed, and Take finds the bracket
    // next.
    EXPECT_EQ(scanner.TakeNumber<uint16_t>(), std::nullopt);
    EXPECT_TRUE(scanner.Take("("));
    EXPECT_EQ(scanner.ExpectNumber<double>("a share"), 0.5);
    scanner.Expect(")");
    // A number that does not fit is a failure, not an empty result. The position stays in front of
    // it, as the quoted rest shows, so TakeWord below can step over it.
    EXPECT_EQ(
        FailureOf([&] { scanner.TakeNumber<uint16_t>(); }),
        "Number out of range. Items run from 0 to 65535. [" + path + ", line 2: at \"65536 -1\"]");
    scanner.TakeWord();
    // A sign does not start an unsigned number, so the message is that of a missing number and not
    // that of one out of range.
    EXPECT_EQ(FailureOf([&] { scanner.ExpectNumber<uint32_t>("a count"); }),
              "Expected a count. [" + path + ", line 2: at \"-1\"]");
}

}  // namespace
}  // namespace kav::test
