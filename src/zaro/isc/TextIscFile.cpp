/*
 * Parses one line into one set: the items, then the support and perhaps a row count in
 * parentheses. The flags mRecordsHaveLength and mHeader.hasSeparateRowCounts select the form, so
 * both must be settled before the first set is read.
 */
#include "zaro/isc/TextIscFile.h"

#include "qtils/LineScanner.h"

namespace kav {

ItemSetPtr TextIscFile::ReadNextItemSet() {
    LineScanner scanner(ReadRecordLine(), Reader());
    mItems.clear();
    if (mRecordsHaveLength) {
        const auto length = scanner.ExpectNumber<uint32_t>("a set length");
        // An empty set ends here with support 0; the rest of its line is not parsed.
        if (length == 0) return CreateSet(0, 0);
        scanner.Expect(":");
        while (mItems.size() < length) mItems.push_back(scanner.ExpectNumber<Item>("an item"));
    } else {
        while (const auto item = scanner.TakeNumber<Item>()) mItems.push_back(*item);
    }

    scanner.Expect("(");
    const auto support = scanner.ExpectNumber<uint32_t>("a support");
    uint32_t numRows = support;
    if (mHeader.hasSeparateRowCounts) {
        scanner.Expect(",");
        numRows = scanner.ExpectNumber<uint32_t>("a number of rows");
    } else if (scanner.Take(",")) {
        // With "(40,35)" the 35 is dropped and the number of rows stays 40, equal to the support.
        scanner.TakeNumber<uint32_t>();  // A row count that the header does not announce.
    }
    scanner.Expect(")");
    return CreateSet(support, numRows);
}

// The record that is found has been consumed, so it cannot be read as a set afterwards. Blank
// lines are passed over here, whereas ReadRecordLine fails on an empty one.
bool TextIscFile::HasMoreRecords() {
    while (const std::optional<std::string_view> line = Reader().NextLine()) {
        if (!IsComment(*line) && !LineScanner(*line, Reader()).AtEnd()) return true;
    }
    return false;
}

std::string_view TextIscFile::ReadRecordLine() {
    std::string_view line;
    do {
        line = Reader().RequireLine(mEndFailure);
    } while (IsComment(line));
    if (line.empty()) {
        throw Error("ReadNextItemSet", "Empty line in file, that's rather odd, dude.");
    }
    return line;
}

}  // namespace kav
