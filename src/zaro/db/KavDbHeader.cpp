/*
 * Parses the header of a native database file and leaves the reader at the first row. The version
 * is read first, as it decides between two layouts: tagged lines with named figures, or untagged
 * lines in a fixed order. The figures line follows, and its alphabet size sets how many numbers
 * the later lines must hold. Both layouts fill the same KavDbHeader, whose classes and translation
 * are finally checked for duplicates.
 */
#include "zaro/db/KavDbHeader.h"

#include <algorithm>
#include <numeric>

#include "qtils/Format.h"
#include "qtils/HeaderFields.h"
#include "zaro/db/DbFile.h"

namespace kav {
namespace {

// These are the minor numbers of versions 1.x. The three named after a feature give the first
// version whose header has the flag for it.
constexpr int kOldestVersion = 2;
constexpr int kVersionWithBins = 3;
constexpr int kVersionWithClasses = 4;
constexpr int kVersionWithIds = 6;
constexpr int kNewestVersion = 6;

/// A tag is two lower-case letters and a colon.
constexpr size_t kTagLength = 3;

bool StartsWithTag(std::string_view line) {
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    return line.size() >= kTagLength && isLower(line[0]) && isLower(line[1]) && line[2] == ':';
}

LineScanner NextHeaderLine(LineReader& reader, size_t skipped = 0) {
    // Cutting at most the length of the line matters because substr throws when it starts past the
    // end.
    const std::string_view line = reader.RequireLine("Incomplete header. Invalid database.");
    return {line.substr(std::min(skipped, line.size())), reader};
}

/// All numbers of the line, of which there must be at least `count`.
template <class Number>
std::vector<Number> ExpectNumbers(LineScanner line, size_t count, std::string_view what) {
    std::vector<Number> numbers;
    // Goes on until both the count is reached and the line is used up. With count 3, "5 1" fails
    // at the missing number, while "5 1 2 7" returns all four, so callers must cope with a
    // surplus.
    while (numbers.size() < count || !line.AtEnd()) {
        numbers.push_back(line.ExpectNumber<Number>(what));
    }
    return numbers;
}

int ReadVersion(LineReader& reader) {
    // An empty file is read as an empty line and so fails with the same message as a file of
    // another kind.
    LineScanner line(reader.NextLine().value_or(""), reader);
    const std::optional<int> major = line.Take("kav-") ? line.TakeNumber<int>() : std::nullopt;
    const std::optional<int> minor = line.Take(".") ? line.TakeNumber<int>() : std::nullopt;
    if (!major || !minor) throw reader.Error("Can only read kav database files.");
    if (*major != 1 || *minor < kOldestVersion || *minor > kNewestVersion) {
        throw reader.Error("Can only read kav database version 1.2-1.6 files.");
    }
    return *minor;
}

// The figures are taken by position, so the order of the calls is the order in the file. In a
// tagged header each figure must also carry its name, as in "nR=12".
void ReadFigures(LineScanner line, const LineReader& reader, KavDbHeader& header) {
    const auto read = [&]<class Number>(std::string_view name, Number& number) {
        if (header.IsTagged()) line.Expect(Format("%s=", name));
        number = line.ExpectNumber<Number>(Format("a number for %s", name));
    };
    // How the rows are read: a flag must say it, and a version before the flag has none.
    const auto readFlag = [&](std::string_view name, int firstVersion) {
        // Returns before anything is taken from the line: in version 1.3 only the bin flag is
        // read, and the other two are false.
        if (header.minorVersion < firstVersion) return false;
        if (header.IsTagged()) line.Expect(Format("%s=", name));
        const std::string_view flag = header.IsTagged() ? line.TakeValue() : line.TakeWord();
        return HeaderFields(reader).Flag(name, flag);
    };
    if (header.IsTagged()) line.Expect("mi:");
    read("nR", header.numRows);
    // Only tagged headers state nT and only untagged ones minSup; the member that is not read
    // keeps its default.
    if (header.IsTagged()) read("nT", header.numTransactions);
    read("nI", header.numItems);
    read("aS", header.alphabetSize);
    read("sS", header.stdDbSize);
    if (!header.IsTagged()) read("minSup", header.minSupport);
    read("mL", header.maxSetLength);
    header.hasBinSizes = readFlag("b?", kVersionWithBins);
    header.hasClassLabels = readFlag("c?", kVersionWithClasses);
    header.hasTransactionIds = readFlag("tid?", kVersionWithIds);
    line.ExpectEnd();
}

void ReadCounts(LineScanner line, const std::vector<Item>& items, KavDbHeader& header) {
    const auto counts = ExpectNumbers<uint32_t>(line, header.alphabetSize, "a count for each item");
    // Items and counts belong together by position: items 2 5 9 with counts 7 4 1 give 2:7, 5:4,
    // 9:1. Both vectors hold at least alphabetSize entries, and any surplus is ignored.
    for (size_t i = 0; i < header.alphabetSize; ++i) header.alphabet[items[i]] = counts[i];
}

void ReadTranslator(LineScanner line, KavDbHeader& header) {
    header.translator.emplace(
        ExpectNumbers<Item>(line, header.alphabetSize, "an item value for each code"));
}

void ReadColumns(LineScanner line, KavDbHeader& header) {
    // A second "cd:" line replaces the columns of the first instead of adding to them.
    header.columns.clear();
    if (line.AtEnd()) return;
    // Each pass opens a new column before reading its items, so "1 2, 3" gives two columns, and a
    // comma at the end adds an empty one.
    do {
        AppendItems(line, header.columns.emplace_back());
    } while (line.Take(","));
    line.ExpectEnd();
}

void ReadUntaggedLines(LineReader& reader, KavDbHeader& header) {
    // An untagged header does not list its items; they are 0 up to alphabetSize - 1.
    std::vector<Item> items(header.alphabetSize);
    std::iota(items.begin(), items.end(), 0);
    ReadCounts(NextHeaderLine(reader), items, header);
    ReadTranslator(NextHeaderLine(reader), header);
    if (!header.hasClassLabels) return;
    LineScanner line = NextHeaderLine(reader);
    const auto numClasses = line.ExpectNumber<uint32_t>("the number of classes");
    header.classes = ExpectNumbers<Item>(line, numClasses, "a class value");
    // Drops numbers beyond the announced classes: "2 5 6 7" leaves the classes 5 and 6.
    header.classes.resize(numClasses);
}

// A tag without a branch here, such as "ar:", is skipped without error.
void ReadTaggedLine(LineScanner line, LineReader& reader, KavDbHeader& header) {
    if (line.Take("ab:")) {
        const auto items = ExpectNumbers<Item>(line, header.alphabetSize, "an alphabet item");
        // The counts stand on the line directly after the items, so both are consumed together.
        // The four characters skipped are the lead "ac: ".
        ReadCounts(NextHeaderLine(reader, kTagLength + 1), items, header);
    } else if (line.Take("it:")) {
        ReadTranslator(line, header);
    } else if (line.Take("cd:")) {
        ReadColumns(line, header);
    } else if (line.Take("cl:")) {
        // The number of classes is not announced, so the minimum is 0 and the whole line is taken.
        header.classes = ExpectNumbers<Item>(line, 0, "a class value");
    }
}

void ReadTaggedLines(LineReader& reader, KavDbHeader& header) {
    while (true) {
        const LineReader::Position start = reader.Tell();
        const std::optional<std::string_view> line = reader.NextLine();
        // The line that ends the header is already the first row, so the reader goes back to its
        // start; otherwise that row would be lost.
        if (!line || !StartsWithTag(*line)) return reader.Seek(start);
        ReadTaggedLine(LineScanner(*line, reader), reader, header);
    }
}

/// A class listed twice would be split off and counted twice, and an item value that two codes
/// stand for would merge two items when the rows are translated back.
void RequireDistinct(const LineReader& reader, std::vector<Item> values, std::string_view text,
                     std::string_view what) {
    // Sorting brings equal values side by side, where adjacent_find sees them: 4 7 4 becomes 4 4 7
    // and 4 is reported. It works on a copy, so the caller's order is kept.
    std::ranges::sort(values);
    const auto twice = std::ranges::adjacent_find(values);
    if (twice != values.end()) throw reader.Error(text, Format("%s %d", what, *twice));
}

}  // namespace

KavDbHeader KavDbHeader::Read(LineReader& reader) {
    KavDbHeader header;
    header.minorVersion = ReadVersion(reader);
    ReadFigures(NextHeaderLine(reader), reader, header);
    // Checked before the size is used to allocate or to demand numbers, so an absurd figure fails
    // here.
    if (header.alphabetSize > kMaxAlphabetSize) throw reader.Error("Number out of range.", "aS");
    if (header.IsTagged()) {
        ReadTaggedLines(reader, header);
    } else {
        ReadUntaggedLines(reader, header);
    }
    RequireDistinct(reader, header.classes, "A class value is listed twice.", "class");
    if (header.translator) {
        RequireDistinct(reader, header.translator->GetValues(),
                        "An item value is listed twice in the translation.", "value");
    }
    return header;
}

}  // namespace kav
