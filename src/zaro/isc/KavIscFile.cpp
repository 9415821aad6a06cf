/*
 * Handles the header of a text collection in both directions and writes its sets, while the
 * reading of sets is inherited. ReadFileHeader takes the version first, since that decides how the
 * next line is parsed, and leaves the result in mHeader. WriteHeader has to precede WriteItemSet,
 * which looks in the same mHeader whether to write row counts.
 */
#include "zaro/isc/KavIscFile.h"

#include "qtils/HeaderFields.h"

namespace kav {

void KavIscFile::ReadFileHeader() {
    const auto [major, minor] = ReadVersion("kavfis");
    if (major != 1 || (minor != 2 && minor != 3)) {
        throw Error("ReadFileHeader", "Can only read kavfis version 1.2 and 1.3 files.");
    }
    mHeader = minor == 2 ? ReadOldHeaderLine() : ReadHeaderLine();
    CheckRowCounts();
    // A version 1.2 line may stop after three numbers, and the maximum length then has to come
    // from a scan.
    if (!mHeader.maxSetLength) ScanForIscProperties(mHeader);
}

/// Four numbers, as the later header names them: numSets, minSup, sepRows and maybe maxLen.
IscHeader KavIscFile::ReadOldHeaderLine() {
    LineScanner scanner(ReadLine(), Reader());
    const std::string_view numSets = scanner.TakeWord();
    const std::string_view minSupport = scanner.TakeWord();
    const std::string_view hasRowCounts = scanner.TakeWord();
    // Words are taken in order, so an empty third one also catches shorter lines: "120 5" fails
    // here, while "120 5 1" passes without a maximum length.
    if (hasRowCounts.empty()) throw Error("ReadFileHeader", "Version 1.2 incorrect header.");
    const HeaderFields fields(Reader(), "ReadFileHeader");
    IscHeader header{.numSets = fields.Count<uint64_t>("numSets", numSets)};
    header.SetMinSupport(fields.Count<uint32_t>("minSup", minSupport));
    header.hasSeparateRowCounts = fields.Flag("sepRows", hasRowCounts);
    if (const std::string_view length = scanner.TakeWord(); !length.empty()) {
        header.SetMaxSetLength(fields.Count<uint32_t>("maxLen", length));
    }
    if (!scanner.AtEnd()) {
        throw Error("ReadFileHeader", "Version 1.2 incorrect header.",
                    Format("'%s' after the four numbers", scanner.Rest()));
    }
    return header;
}

IscHeader KavIscFile::ReadHeaderLine() {
    const std::optional<IscHeader> header = IscHeader::FromLine(ReadLine(), Reader());
    if (!header) throw Error("ReadFileHeader", "Version 1.3 incorrect header.");
    return *header;
}

void KavIscFile::WriteHeader(const ItemSetCollection& collection, uint64_t numSets) {
    AdoptHeader(collection, numSets);
    Writer().Print("kavfis-1.3\n%s\n", mHeader.ToLine());
}

// The items 3, 8 and 12 with support 40 and 35 occurrences become "3: 3 8 12 (40,35)", or "3: 3 8
// 12 (40)" without separate row counts.
void KavIscFile::WriteItemSet(const ItemSet& set) {
    set.GetValuesIn(mItems);
    WriteNumber(set.GetLength(), ": ");
    for (const Item item : mItems) WriteNumber(item, " ");
    Writer().Write("(");
    if (mHeader.hasSeparateRowCounts) {
        WriteNumber(set.support, ",");
        WriteNumber(set.GetNumOccs(), ")\n");
    } else {
        WriteNumber(set.support, ")\n");
    }
}

// The digits live in a local buffer, so the view passed to Write is valid only during this call.
void KavIscFile::WriteNumber(uint32_t number, std::string_view after) {
    const fmt::format_int digits(number);
    Writer().Write({digits.data(), digits.size()});
    Writer().Write(after);
}

}  // namespace kav
