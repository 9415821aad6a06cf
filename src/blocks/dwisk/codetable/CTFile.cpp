/*
 * Turns the lines of a code-table file into item sets and checks them against the database. Open
 * runs ReadHeader, which settles the format and the counts, either from the header or by scanning
 * the lines. Each ReadNextItemSet then takes one set, and its place in the sequence decides
 * whether it must be an element or a singleton. The reading position, mNumRead and mItemsRead have
 * to move together.
 */
#include "blocks/dwisk/codetable/CTFile.h"

#include <algorithm>

#include "qtils/FileUtils.h"
#include "qtils/HeaderFields.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

constexpr const char* kUnreadable = "CTFile::ReadHeader - Could not read CodeTable file.";
constexpr const char* kBadHeader =
    "CTFile::ReadHeader - Could not read appropiate kavct-1.0 header.";
constexpr const char* kNoItemSet = "CTFile::ReadNextItemSet - dude, no itemset here!";

// Without a header an item line has one blank, and an element line at least three.
bool IsItemLine(std::string_view line) { return CTFile::CountCols(line) == 1; }
bool IsElementLine(std::string_view line) { return CTFile::CountCols(line) > 2; }

}  // namespace

void CTFile::Open(const std::string& path) {
    // One object reads one file at a time; Close must come before another Open.
    if (file) throw Failure("CTFile already opened a file...", file->GetPath());
    // Said as for a configuration: a path that leads to a directory is no missing file.
    if (FileUtils::DirectoryExists(path)) {
        throw Failure(Format("Code table file %s is a directory!", path),
                      path + ": Is a directory");
    }
    file.emplace(path, "Could not open CodeTable file.");
    ReadHeader();
}

void CTFile::Close() {
    // The other reading state stays as it is until the next ReadHeader sets it anew.
    numSets = alphabetSize = 0;
    file.reset();
}

size_t CTFile::CountCols(std::string_view line) { return std::ranges::count(line, ' '); }

void CTFile::ReadHeader() {
    if (!file) throw Failure("CTFile::ReadHeader - File not opened.");
    file->Rewind();
    // Reading the header again restarts the sets as well. Without these resets CheckItsPlace would
    // count on from the old place and reject singletons as repeated.
    mNumRead = 0;
    mItemsRead.clear();
    const bool hasHeader = file->RequireLine(kUnreadable) == kMagic;
    format = hasHeader ? FileFormat::WithHeader : FileFormat::Headerless;
    hasHeader ? ReadCounts() : CountLines();

    PrintAbove(1, " * File:\t\t%s\n", FileUtils::BaseName(file->GetPath()));
    PrintAbove(1,
               " * Type:\t\tCodeTable\n * # ItemSets:\t\t%d\n * Alphabet size:\t%d\n"
               " * Max set length:\t%d\n",
               numSets, alphabetSize, maxSetLength);
}

void CTFile::ReadCounts() {
    LineScanner line(file->RequireLine(kBadHeader), *file);
    // The order of the fields in the header line; the bin flag follows them.
    for (uint32_t* field : {&numSets, &alphabetSize, &maxSetLength}) {
        const std::optional<uint32_t> number = line.TakeNumber<uint32_t>();
        if (!number) throw file->Error(kBadHeader);
        *field = *number;
    }
    // The database tells whether rows have bin counts, but a flag that is written must be one.
    const std::string_view binFlag = line.TakeWord();
    if (binFlag.empty()) throw file->Error(kBadHeader);
    HeaderFields(*file, "CTFile::ReadHeader").Flag("bin counts", binFlag);
    line.ExpectEnd();
    if (alphabetSize != db.GetAlphabetSize()) {
        throw file->Error(
            "CTFile::ReadHeader - Alphabet length CodeTable != alphabet length Database.",
            Format("%u items, the database has %lu", alphabetSize, db.GetAlphabetSize()));
    }
}

void CTFile::CountLines() {
    numSets = alphabetSize = 0;
    // A table of singletons alone has no element line to raise this, and its sets still have one
    // item.
    maxSetLength = 1;
    size_t numOthers = 0;
    file->Rewind();
    while (const std::optional<std::string_view> line = file->NextLine()) {
        if (IsElementLine(*line)) {
            ++numSets;
            // Three blanks give a length of 2 and five give 4. CheckItems later rejects any set
            // longer than the greatest of these.
            maxSetLength = std::max<uint32_t>(maxSetLength, CountCols(*line) - 1);
        } else if (IsItemLine(*line)) {
            ++alphabetSize;
        } else if (!line->empty()) {
            // Lines without a blank or with two land here; NextSetLine passes over them too.
            ++numOthers;
        }
    }
    if (numSets == 0 && alphabetSize == 0) throw file->Error(kUnreadable, "it lists no code");
    // Too small an alphabet is an error in a header, but here it only brings a warning.
    if (numOthers > 0 || alphabetSize < db.GetAlphabetSize()) {
        Logger::LogWarning(Format("%s lists %u of %lu items, and has %lu lines that are no code.",
                                  file->GetPath(), alphabetSize, db.GetAlphabetSize(), numOthers));
    }
    // The scan has used up the lines, and the sets start at the very first one.
    file->Rewind();
}

std::string_view CTFile::NextSetLine() {
    constexpr const char* kMissing = "CTFile::ReadNextItemSet - dude, where's my itemset?";
    if (!file) throw Failure(kMissing);
    while (true) {
        const std::string_view line = file->RequireLine(kMissing);
        // With a header every line has to be a set, so a stray one fails in the parsing. Without
        // one, the tests are those of CountLines, so the lines returned agree with its counts.
        if (format == FileFormat::WithHeader || IsElementLine(line) || IsItemLine(line)) {
            return line;
        }
    }
}

ItemSetPtr CTFile::ReadNextItemSet() {
    const std::string_view text = NextSetLine();
    LineScanner line(text, *file);
    // Even the shortest code, an item and its usage, takes more than one character.
    if (text.size() <= 1 || line.AtEnd()) throw file->Error(kNoItemSet);

    std::vector<Item> items;
    while (!line.Take("(")) items.push_back(line.ExpectNumber<Item>("an item or \"(\""));
    // Comes before the set is created, so that CreateItemSet gets no item beyond the alphabet
    // bound.
    CheckItems(items);
    ItemSetCounts counts{.usageCount = line.ExpectNumber<uint32_t>("a usage")};
    // With a header, "(12,15)" gives usage 12 and support 15. Without one, "(12)" gives the usage
    // alone, and the support is left to CalcSupport below.
    if (format == FileFormat::WithHeader) {
        line.Expect(",");
        counts.support = line.ExpectNumber<uint32_t>("a support");
    }
    line.Expect(")");
    line.ExpectEnd();

    ItemSetPtr set = db.CreateItemSet(items, counts);
    CheckItsPlace(*set);
    db.CalcStdLength(*set);
    if (format == FileFormat::Headerless) db.CalcSupport(*set);
    return set;
}

void CTFile::CheckItems(const std::vector<Item>& items) const {
    // The floor of 1 admits singletons even when the header gives a maximum length of 0.
    if (items.size() > std::max(maxSetLength, 1u)) {
        throw file->Error("CTFile::ReadNextItemSet - More items than the maximum set length.");
    }
    for (const Item item : items) {
        if (item < db.GetAlphabetBound()) continue;
        throw file->Error("CTFile::ReadNextItemSet - Item not in alphabet!",
                          Format("item %u", item));
    }
}

void CTFile::CheckItsPlace(const ItemSet& set) {
    // With numSets at 2, the first two sets must have two items or more, and from the third on
    // each must be a single item. The insertion fails for an item that was read before, which
    // catches duplicates.
    if (mNumRead++ < numSets) {
        if (set.GetLength() < 2) throw file->Error(kNoItemSet, "expected an element");
    } else if (set.GetLength() != 1 || !mItemsRead.insert(set.GetLastItem()).second) {
        throw file->Error(kNoItemSet, "expected one item, and a new one");
    }
}

}  // namespace kav
