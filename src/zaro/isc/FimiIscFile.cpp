/*
 * Reads pattern files in three layouts, told apart by their first line, and refuses to write.
 * Facts that the header does not state are found by counting the records or scanning the sets.
 * Both passes put the reader back at the first record, where the reading of sets begins.
 */
#include "zaro/isc/FimiIscFile.h"

#include "qtils/HeaderFields.h"
#include "qtils/StringUtils.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

Failure ReadOnly(std::string_view operation, const std::string& path) {
    return OperationFailure(operation, "You can't write FIMI ItemSetCollections.", path);
}

}  // namespace

void FimiIscFile::ReadFileHeader() {
    // RewindFile calls this again on the same object, so nothing of an earlier reading may stay.
    mHeader = {};
    mRecordsHaveLength = true;
    const std::string_view magic = ReadHeaderLine();
    if (magic == "kavfi-1.1") {
        ReadFields();
    } else if (magic == "kavfi-1.0") {
        const std::string flag = StringUtils::Trim(ReadHeaderLine());
        mHeader.hasSeparateRowCounts = Fields().Flag("hasSepNumRows", flag);
        mHeader.numSets = CountRecords();
    } else {
        mRecordsHaveLength = false;
        // The line just read may already be a record, so the count has to start from the top of
        // the file.
        Reader().Rewind();
        mHeader.numSets = CountRecords();
    }
    CheckRowCounts("IscFile does not have binsizes, but the database does. That's odd.");
    PrintSummary();
    // Needs numSets and a reader at the first record. The layouts that state neither minimum
    // support nor maximum length have their sets read once for it.
    ScanForIscProperties(mHeader);
}

std::string_view FimiIscFile::ReadHeaderLine() {
    return Reader("ReadFileHeader")
        .RequireLine("ReadFileHeader - Could not read fimi itemset collection file.");
}

HeaderFields FimiIscFile::Fields() { return HeaderFields(Reader(), "ReadFileHeader"); }

/// The value of the next header line: all after its key but the blanks around it. The fields go
/// by their position.
std::string FimiIscFile::ReadField() {
    LineScanner scanner(ReadHeaderLine(), Reader());
    if (scanner.TakeWord().starts_with("unfinished")) {
        throw Error("ReadFileHeader", "Cannot read unfinished Fimi ItemSetCollection File");
    }
    // From "minSupport: 20" the word taken above is the key, and the result is "20".
    return StringUtils::Trim(scanner.Rest());
}

void FimiIscFile::ReadFields() {
    // A file name may hold blanks.
    if (const std::string file = ReadField(); !file.empty()) {
        mHeader.dbName = FileUtils::ExtractFileName(FileUtils::BaseName(file));
    }
    // The type goes into collection headers and names, which end it at a blank.
    if (const std::string type = ReadField(); !type.empty()) {
        if (type.find_first_of(" \t") != std::string::npos) {
            throw Fields().Damaged("patternType", type, "one word");
        }
        mHeader.patternType = type;
    }
    mHeader.numSets = Fields().Count<uint64_t>("numFound", ReadField());
    mHeader.SetMaxSetLength(Fields().Count<uint32_t>("maxSetLength", ReadField()));
    mHeader.SetMinSupport(Fields().Count<uint32_t>("minSupport", ReadField()));
    mHeader.hasSeparateRowCounts = Fields().Flag("hasSepNumRows", ReadField());
}

uint64_t FimiIscFile::CountRecords() {
    const LineReader::Position start = Reader().Tell();
    uint64_t count = 0;
    // An empty line ends the records just as the end of the file does. Comments are passed over: 3
    // records and 1 comment give 3.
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

// Refuses before the base class could open a file under this name.
void FimiIscFile::WriteLoadedItemSetCollection(ItemSetCollection&, const std::string& name) {
    throw ReadOnly("WriteLoadedItemSetCollection", name);
}

// StartWriting gets here after opening the file, so the refusal comes before the first set.
void FimiIscFile::WriteHeader(const ItemSetCollection&, uint64_t) {
    throw ReadOnly("WriteHeader", GetFileName());
}

void FimiIscFile::WriteItemSet(const ItemSet&) { throw ReadOnly("WriteItemSet", GetFileName()); }

void FimiIscFile::WriteLoadedItemSets(const ItemSetCollection&) {
    throw ReadOnly("WriteLoadedItemSets", GetFileName());
}

}  // namespace kav
