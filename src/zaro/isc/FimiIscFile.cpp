#include "zaro/isc/FimiIscFile.h"

#include "qtils/LineScanner.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

Failure ReadOnly(std::string_view operation, const std::string& path) {
    return OperationFailure(operation, "You can't write FIMI ItemSetCollections.", path);
}

}  // namespace

void FimiIscFile::ReadFileHeader() {
    mHeader = {};
    mRecordsHaveLength = true;
    const std::string_view magic = ReadHeaderLine();
    if (magic == "kavfi-1.1") {
        ReadFields();
    } else if (magic == "kavfi-1.0") {
        LineScanner flag(ReadHeaderLine(), Reader());
        mHeader.hasSeparateRowCounts = flag.TakeNumber<int>() == 1;
        mHeader.numSets = CountRecords();
    } else {
        mRecordsHaveLength = false;
        Reader().Rewind();
        mHeader.numSets = CountRecords();
    }
    CheckRowCounts("IscFile does not have binsizes, but the database does. That's odd.");
    PrintSummary();
    ScanForIscProperties(mHeader);
}

std::string_view FimiIscFile::ReadHeaderLine() {
    return Reader("ReadFileHeader")
        .RequireLine("ReadFileHeader - Could not read fimi itemset collection file.");
}

/// The next header line, past its key: the fields go by their position.
LineScanner FimiIscFile::ReadField() {
    LineScanner scanner(ReadHeaderLine(), Reader());
    if (scanner.TakeWord().starts_with("unfinished")) {
        throw Error("ReadFileHeader", "Cannot read unfinished Fimi ItemSetCollection File");
    }
    return scanner;
}

void FimiIscFile::ReadFields() {
    if (const std::string_view file = ReadField().TakeWord(); !file.empty()) {
        mHeader.dbName = FileUtils::ExtractFileName(FileUtils::BaseName(file));
    }
    if (const std::string_view type = ReadField().TakeWord(); !type.empty()) {
        mHeader.patternType = type;
    }
    mHeader.numSets = ReadField().TakeNumber<uint64_t>().value_or(0);
    if (const auto length = ReadField().TakeNumber<uint32_t>()) mHeader.SetMaxSetLength(*length);
    if (const auto support = ReadField().TakeNumber<uint32_t>()) mHeader.SetMinSupport(*support);
    mHeader.hasSeparateRowCounts = ReadField().TakeNumber<int>() == 1;
}

uint64_t FimiIscFile::CountRecords() {
    const LineReader::Position start = Reader().Tell();
    uint64_t count = 0;
    for (auto line = Reader().NextLine(); line && !line->empty(); line = Reader().NextLine()) {
        if (!IsComment(*line)) ++count;
    }
    Reader().Seek(start);
    return count;
}

void FimiIscFile::PrintSummary() const {
    PrintAbove(1, " * File:\t\t%s\n", FileUtils::BaseName(GetFileName()));
    PrintAbove(1, " * Type:\t\tFIMI\n * Has # rows:\t\t%s\n * # ItemSets:\t\t%lu\n",
               mHeader.hasSeparateRowCounts ? "yes" : "no", mHeader.numSets);
}

void FimiIscFile::WriteLoadedItemSetCollection(ItemSetCollection&, const std::string& name) {
    throw ReadOnly("WriteLoadedItemSetCollection", name);
}

void FimiIscFile::WriteHeader(const ItemSetCollection&, uint64_t) {
    throw ReadOnly("WriteHeader", GetFileName());
}

void FimiIscFile::WriteItemSet(const ItemSet&) { throw ReadOnly("WriteItemSet", GetFileName()); }

void FimiIscFile::WriteLoadedItemSets(const ItemSetCollection&) {
    throw ReadOnly("WriteLoadedItemSets", GetFileName());
}

}  // namespace kav
