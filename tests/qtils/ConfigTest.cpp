/*
 * Runs Config over small settings texts and compares the entries, typed values and messages that
 * come out. Parse feeds a string through the stream operator and ToText writes the entries back,
 * so many cases are plain pairs of input text and expected text. Where files, their names or line
 * numbers matter, a TempDir holds real files and ReadFile does the reading. Refusals go through
 * FailureOf, which turns what was thrown into its message, so the wording shown to a user is fixed
 * here too.
 */
#include <limits>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/Config.h"
#include "support/Failures.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Reads with the marks a default Config uses: '=' between key and value, '#' for a comment and
// EndConfig as the end marker. No file is involved, so such a Config has no path to name.
Config Parse(const std::string& text) {
    Config config;
    std::istringstream in(text);
    in >> config;
    return config;
}

// The entries come out sorted by their lower-case key, so expected texts list a before b even
// where the input has them the other way round.
std::string ToText(const Config& config) {
    std::ostringstream out;
    out << config;
    return out.str();
}

TEST(Config, ParsesCommentsContinuationsAndTheEndMarker) {
    // In the first pair, 'stray' is dropped because no key stands above it, the later b=Y replaces
    // X, and only the first '=' splits, leaving 'a = b' as the value of a. An end marker inside a
    // comment does nothing, but one in the middle of a word ends the reading and takes its own
    // line with it. A blank line ends a value, so the 4 after it is lost. A byte-order mark is
    // dropped at the start of the text and kept inside a value.
    const std::pair<std::string, std::string> cases[] = {
        {"stray\n B = X \nb=Y\nA = a = b", "a = a = b\nb = Y\n"},
        {"dir = a#b\n# EndConfig\nk = 1", "dir = a\nk = 1\n"},
        {"a = 1\nname = xEndConfigy\nb = 2", "a = 1\n"},
        {"a = 1 /* note */ 2", "a = 1  2\n"},
        {"/*\na = 1\n*/ b = 2", "b = 2\n"},
        {"a = 1 /*\nmore\nb = 2\n*/ c = 3", "a = 1\nc = 3\n"},
        {"a = 1\n  2\n # note\n3\n\n4", "a = 1\n  2\n3\n"},
        {"a = 1\r\n  2\r\n\r\nb = 3\r\n", "a = 1\n  2\nb = 3\n"},
        {"\xEF\xBB\xBFtaskclass = main\nb = \xEF\xBB\xBF", "b = \xEF\xBB\xBF\ntaskclass = main\n"},
    };
    for (const auto& [text, entries] : cases) EXPECT_EQ(ToText(Parse(text)), entries) << text;
}

// A line that is only comment is passed over: it neither joins a value nor ends it.
TEST(Config, ReadsCommentsOnEveryLineAndJoinsNoneToAValue) {
    const std::pair<std::string, std::string> cases[] = {
        {"zaporiginal = false\n/* keep the input: it is the only copy */\nb = 2",
         "b = 2\nzaporiginal = false\n"},
        {"initct = no\n  /* a note */  \n", "initct = no\n"},
        {"/* see note #2 */\na = 1\n/* #\n # */ b = 2", "a = 1\nb = 2\n"},
        {"a = 1 /* x */ 2 # 3 */ 4\nb = 2 # /* not opened\nc = 3", "a = 1  2\nb = 2\nc = 3\n"},
        {"a = 1\n 2 /* opened\nb = 9\n\n closed */ 3 /* x */ 4\n5", "a = 1\n 2 \n 3  4\n5\n"},
        {"a = 1\n/* x */\n# y\n2\n   \n3", "a = 1\n2\n"},
    };
    for (const auto& [text, entries] : cases) EXPECT_EQ(ToText(Parse(text)), entries) << text;
}

TEST(Config, LayersFilesAndReadsBackWhatItWrote) {
    const TempDir dir;
    // The delimiter, comment mark and end marker are all replaced here, so ':' splits, ';' starts
    // a comment, and 'c : 4' behind 'stop' is never an entry.
    Config config(dir.Write("own", "a : 1 ; note\r\nb : 2\r\n 3\r\nstop\r\nc : 4"), ":", ";",
                  "stop");
    // Saved with a byte-order mark, which is no part of the key.
    config.ReadFile(dir.Write("later", std::string("\xEF\xBB\xBF") + "A : 5"));
    config.WriteFile(dir.Path("copy"));
    // A : 5 from the second file has replaced a : 1, while b, which that file does not mention,
    // keeps its two-line value. The copy is written with this Config's own delimiter and plain
    // line ends, so it can be read back with the same marks.
    EXPECT_EQ(dir.Read("copy"), "a : 5\nb : 2\n 3\n");
    EXPECT_THROW(config.ReadFile(dir.Path("missing")), Config::file_not_found);
    // A file that cannot be created is reported by the same exception type as one that cannot be
    // read.
    EXPECT_THROW(config.WriteFile(dir.Path("missing/copy")), Config::file_not_found);
}

TEST(Config, ReadsTypedValues) {
    const Config config = Parse("NumThreads = 12 threads\nreal = +.5e1\nminus = -3");
    // The lookup ignores case, and the word after the number is passed over. The 1 is a default
    // that applies only when the key is absent.
    EXPECT_EQ(config.Read<uint32_t>("NUMTHREADS", 1), 12u);
    EXPECT_EQ(config.Read<double>("real"), 5.0);
    EXPECT_EQ(config.Read<int>("minus"), -3);
    EXPECT_EQ(config.Read<std::string>("absent", "default"), "default");
    // Without a default, an absent key fails with the key as the caller spelled it, not in the
    // lower case used for storing.
    EXPECT_EQ(FailureOf([&] { config.Read<bool>("AsWritten"); }), "AsWritten");
    // Words count in either case, and a number is judged by its value, so '00', '-0' and '0.0' are
    // all false.
    for (const char* no : {"no", "None", "f", "0", "FALSE", "n", "off", "OFF", "00", "-0", "0.0"}) {
        EXPECT_FALSE(Config::String_as_T<bool>(no)) << no;
    }
    // An empty value is true, so a key with nothing behind its '=' reads as switched on. Whole
    // numbers other than zero are true, negative ones included.
    for (const char* yes : {"", "2", "yes", "Y", "t", "TRUE", "On", "-1", "+5", "1e3", "2.0"}) {
        EXPECT_TRUE(Config::String_as_T<bool>(yes)) << yes;
    }
}

// A stray line below a yes/no setting joins its value; it must not turn "no" into yes.
TEST(Config, RefusesAYesOrNoThatIsNeither) {
    // The line break of a joined value is shown as a backslash and an n, which keeps the message
    // on one line. In the second case the comment is cut off, but the no-break space before it (C2
    // A0 in UTF-8) is not taken for a blank, so the line still joins the value. '2 bits' is
    // refused although a numeric setting would accept the word after its number.
    const std::pair<std::string, std::string> cases[] = {
        {"initct = no\n*/", "no\\n*/"},
        {"initct = no\n\xC2\xA0# the table starts empty", "no\\n\xC2\xA0"},
        {"initct = nein", "nein"},
        {"initct = 1.5", "1.5"},
        {"initct = 2 bits", "2 bits"},
    };
    for (const auto& [settings, shown] : cases) {
        const std::string& text = settings;  // A lambda cannot capture a structured binding.
        // The default of true must not hide a bad value: it stands in for a missing key, never for
        // one that cannot be read.
        EXPECT_THAT(FailureOf([&] { Parse(text).Read<bool>("initct", true); }),
                    AllOf(HasSubstr("'initct'"), HasSubstr("'" + shown + "'"),
                          HasSubstr("[initct = " + shown +
                                    "; allowed: false, f, no, n, 0, none, "
                                    "off, true, t, yes, y, on, or a whole number]")))
            << text;
    }
}

// Reading goes on as before, but the file and the line where the comment opened are named.
TEST(Config, WarnsOfABlockCommentThatIsNeverClosed) {
    struct Case {
        std::string text;
        std::string line;    // Where the comment opens; none when there is nothing to warn of.
        std::string hidden;  // What it hides.
    };
    const Case cases[] = {
        {"a = 1\n/* write to a copy\ndbOutName = copy.db\n\nb = 2", "line 2", "the 3 lines"},
        {"a = 1 /* x */\n/* y\n*/ /* z\nb = 2", "line 3", "the line"},
        {"a = 1\n/* a closed note\n*/", "", ""},
        {"a = 1\n/* a note at the end\n\n \t", "", ""},
        {"a = 1\nEndConfig\n/* past the end\nb = 2", "", ""},
    };
    const TempDir dir;
    for (const auto& [text, line, hidden] : cases) {
        const std::string path = dir.Write("run.conf", text);
        Config config;
        // Both streams are captured because the warning goes to each of them in its own wording.
        // They must be collected before the first check, so that a failure report does not land in
        // the captured text.
        CaptureStdout();
        CaptureStderr();
        config.ReadFile(path);
        const std::string out = GetCapturedStdout();
        const std::string err = GetCapturedStderr();
        // The warning changes nothing in what is read: every case, warned of or not, ends with a
        // as its single entry.
        EXPECT_EQ(ToText(config), "a = 1\n") << text;
        if (line.empty()) {
            EXPECT_EQ(out + err, "") << text;
            continue;
        }
        const std::string where = path + ", " + line;
        EXPECT_EQ(out, " ** WARNING : " + where + ": the comment '/*' is never closed, and hides " +
                           hidden + " after it, to the end of the file. **\n");
        EXPECT_EQ(err, "kavorvex: " + where + ": '/*' is never closed and hides " + hidden +
                           " after it\n");
    }
}

TEST(Config, ReadsAWholeNumberAsWrittenAlsoWithAnExponent) {
    // The value after applying the exponent must be whole, however it is written: 1.5e3 is 1500
    // and 1000e-3 is 1. 4.2e9 still fits, as the largest uint32_t is 4294967295, and '-0' fits an
    // unsigned type because its value is 0.
    const std::pair<std::string, uint32_t> cases[] = {
        {"1e3", 1000},   {"1.5e3", 1500}, {"1E2 bits", 100},
        {"+2.50e1", 25}, {"1000e-3", 1},  {"2.0", 2},
        {"12 abc", 12},  {"-0", 0},       {"4.2e9", 4200000000},
        {"+5", 5},       {"  12  ", 12},  {"100 sets", 100},
        {"1e2", 100},    {"+100", 100},   {"100   # a hundred", 100},
        {"4# four", 4},
    };
    for (const auto& [value, number] : cases) {
        // As the value of a file's line, whose comment goes before the value is read.
        EXPECT_EQ(Parse("key = " + value).Read<uint32_t>("key"), number) << value;
    }
    EXPECT_EQ(Config::String_as_T<int>("-1.5e3"), -1500);
    // Zero stays zero under any exponent, so a large exponent alone is no reason to refuse a
    // number.
    EXPECT_EQ(Config::String_as_T<int64_t>("-0.0e99"), 0);
}

TEST(Config, RefusesNumbersThatAreNoneOrDoNotFit) {
    // These are either no number, such as '0x10' or '1 000', or a number beyond the range: 4.3e9
    // is 4300000000, above 4294967295. An empty value belongs here too, and the default of 1 does
    // not replace it.
    for (const std::string value :
         {"",      "many",   "-1",    "4294967296", "1e30",  "4.3e9", "-1e3",  "e3",    "1e2.5",
          "1e2e3", "1E2E+3", "1,000", "0x10",       "12abc", "12e",   "1e3.",  "1_000", "1'000",
          "0b11",  "00x10",  "10k",   "0_5",        "1/2",   "0;3",   "1 000", "1 -5",  "2 1e3"}) {
        EXPECT_THAT(FailureOf([&] { Parse("key = " + value).Read<uint32_t>("key", 1); }),
                    AllOf(HasSubstr("'key' needs a number within its range (0 to 4294967295)"),
                          HasSubstr("'" + value + "'")));
    }
    // A fraction has a message of its own, and it takes precedence over the range: -0.5 is also
    // below 0, yet a whole number is asked for. 1e-1 is 0.1 and so counts as a fraction.
    for (const std::string value : {"1.5", "1e-1", "-0.5 bits"}) {
        EXPECT_THAT(
            FailureOf([&] { Parse("key = " + value).Read<uint32_t>("key", 1); }),
            AllOf(HasSubstr("'key' takes a whole number within its range (0 to 4294967295)"),
                  HasSubstr("'" + value + "'")));
    }
    // Floating-point types refuse the words for not-a-number and infinity as well. 1e99 is well
    // formed but far beyond the largest float, about 3.4e38.
    for (const char* value : {"nan", "inf", "1e99", "+-1", "1e2.5", "0.5.5"}) {
        EXPECT_THROW(Config::String_as_T<float>(value), Failure) << value;
    }
    // 7e4 is 70000, above the 65535 of a uint16_t.
    EXPECT_THROW(Config::String_as_T<uint16_t>("7e4"), Failure);
    EXPECT_THROW(Config::String_as_T<int64_t>("1e30"), Failure);
    // An 8-bit type is read as a number, not as a single character.
    EXPECT_EQ(Config::String_as_T<uint8_t>("255"), 255);
    // The optional second argument names the setting in the message when the text does not come
    // out of a Config.
    for (const char* value : {"256", "1e3"}) {
        EXPECT_THAT(FailureOf([&] { Config::String_as_T<uint8_t>(value, "verbosity"); }),
                    HasSubstr("'verbosity' needs a number within its range (0 to 255)"));
    }
    // A unit written onto a number is named, so that the number is written alone.
    const std::pair<std::string, std::string> units[] = {
        {"512mb", "but is '512mb'. Write the number alone, without 'mb'."},
        {"0.5GB ", "but is '0.5GB'. Write the number alone, without 'GB'."},
        {"0b11", "but is '0b11'. [key = 0b11]"},
        {"512 mb", "but is '512 mb'. [key = 512 mb]"},
    };
    // The range 0 to 1 makes '512 mb' fail as the number 512, so no unit is blamed there. 0.5
    // would lie within it, so '0.5GB' fails purely because of the letters written onto it. In
    // '0b11' digits follow the letter, so it is not taken for a unit.
    for (const auto& unit : units) {
        const std::string& value = unit.first;
        EXPECT_THAT(FailureOf([&] { Parse("key = " + value).ReadWithin<float>("key", 0, 1); }),
                    HasSubstr(unit.second));
    }
}

TEST(Config, ReadsANumberWithinARangeOrNamesTheRangeAndTheWordsAlsoTaken) {
    const Config config = Parse("threads = 2.0e1 threads\nmany = 2147483648\nshare = -0.5");
    // The word 'auto' shows up in the range that the message states. The lambda converts nothing
    // itself, it only passes the key on.
    const auto threads = [&](const char* key) {
        return config.ReadWithin<int>(key, 0, std::numeric_limits<int>::max(), "auto");
    };
    EXPECT_EQ(threads("threads"), 20);
    // 2147483648 is one above the largest int, so the value is refused instead of wrapping to a
    // negative number.
    EXPECT_EQ(FailureOf([&] { threads("many"); }),
              "Setting 'many' needs a number within its range (0 to 2147483647, or auto), but is "
              "'2147483648'. [many = 2147483648]");
    EXPECT_THAT(FailureOf([&] { config.ReadWithin<float>("share", 0, 1); }),
                HasSubstr("within its range (0 to 1), but is '-0.5'."));
    // No default can be given here, so an absent key is an exception of its own type and not a
    // range failure.
    EXPECT_THROW(threads("absent"), Config::key_not_found);
}

// Square brackets multiply the number of instances, while lists in braces are linked and step
// together as one. Here a has 2 values, the linked b and d have 3, and c has 3, which makes 2 * 3
// * 3 = 18. The empty list e counts as one empty value, and f has no brackets, so its '|' is plain
// text.
TEST(Config, ExpandsListsIntoInstances) {
    Config config = Parse("a = [1|2]\nb = {x|y|z}\nc = [p | q |r\nd = {u|v|w}\ne = []\nf = 1|2");
    config.DetermineNumInsts();
    EXPECT_EQ(config.GetNumInstances(), 18u);
    // The first list changes fastest. For 5: a takes 5 % 2 = 1, the second value; b and d take 5 /
    // 2 % 3 = 2, the third; c takes 5 / 6 = 0, the first.
    EXPECT_EQ(ToText(config.GetInstance(5)), "a = 2\nb = z\nc = p\nd = w\ne = \nf = 1|2\n");
    // For 8: a takes 8 % 2 = 0, b and d take 8 / 2 % 3 = 1, and c takes 8 / 6 = 1.
    EXPECT_EQ(ToText(config.GetInstance(8)), "a = 1\nb = y\nc = q\nd = v\ne = \nf = 1|2\n");
    EXPECT_EQ(config.GetInstance(17).Read<std::string>("c"), "");
}

TEST(Config, RefusesListsThatCannotBeCounted) {
    EXPECT_EQ(FailureOf([] { Parse("a = {1|2}\nb = {1|2|3}").DetermineNumInsts(); }),
              "Linked Value Group Lengths Differ! [b = {1|2|3}]");
    // GetInstance is called without the length check here. Instance 1 would need a second value of
    // b, which has one, and that is a failure too rather than a read past the list.
    EXPECT_THAT(FailureOf([] { Parse("a = {1|2}\nb = {1}").GetInstance(1); }),
                HasSubstr("Unknown value"));
    // 32 lists of two values make 2^32 instances, one more than the largest 32-bit number. The
    // count must fail instead of wrapping round to 0.
    Config huge;
    for (int i = 0; i < 32; ++i) huge.Set(std::to_string(i), "[a|b]");
    EXPECT_THROW(huge.DetermineNumInsts(), Failure);
}

}  // namespace
}  // namespace kav::test
