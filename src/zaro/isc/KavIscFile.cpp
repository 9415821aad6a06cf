#include "zaro/isc/KavIscFile.h"

#include "qtils/LineScanner.h"

namespace kav {

void KavIscFile::ReadFileHeader() {
    const auto [major, minor] = ReadVersion("kavfis");
    if (major != 1 || (minor != 2 && minor != 3)) {
        throw Error("ReadFileHeader", "Can only read kavfis version 1.2 and 1.3 files.");
    }
    mHeader = minor == 2 ? ReadOldHeaderLine() : ReadHeaderLine();
    CheckRowCounts();
    if (!mHeader.maxSetLength) ScanForIscProperties(mHeader);
}

IscHeader KavIscFile::ReadOldHeaderLine() {
    LineScanner scanner(ReadLine(), Reader());
    const auto numSets = scanner.TakeNumber<uint64_t>();
    const auto minSupport = scanner.TakeNumber<uint32_t>();
    const auto hasRowCounts = scanner.TakeNumber<int>();
    if (!numSets || !minSupport || !hasRowCounts) {
        throw Error("ReadFileHeader", "Version 1.2 incorrect header.");
    }
    IscHeader header{.numSets = *numSets, .hasSeparateRowCounts = hasRowCounts == 1};
    header.SetMinSupport(*minSupport);
    if (const auto length = scanner.TakeNumber<uint32_t>()) header.SetMaxSetLength(*length);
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

void KavIscFile::WriteNumber(uint32_t number, std::string_view after) {
    const fmt::format_int digits(number);
    Writer().Write({digits.data(), digits.size()});
    Writer().Write(after);
}

}  // namespace kav
