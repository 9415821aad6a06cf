/*
 * Reads plain transaction files in two passes. Scan turns all lines into one flat list of items
 * plus a small record per line, and only then, with the largest item known, is the row type chosen
 * and are the rows cut from that list. The first line decides for the whole file whether ids and
 * bin counts are expected. If the lines form a table, a column definition is derived from the same
 * flat list.
 */
#include "zaro/db/FimiDbFile.h"

#include <algorithm>

#include "qtils/FileUtils.h"
#include "qtils/LineScanner.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

/// The lines of a file as numbers. Rows can be made only once the largest item is known.
struct ScannedFile {
    struct Line {
        // Stays 0 in a file without transaction ids; it ends up in the candidateId of the row.
        uint64_t transactionId = 0;
        // Without bin counts a line stands for one transaction.
        uint32_t binCount = 1;
        uint32_t length = 0;
    };

    bool hasBinSizes = false;
    bool hasTransactionIds = false;
    bool hasBlankLines = false;
    std::vector<Line> lines;
    std::vector<Item> items;  ///< Those of all lines, in the order of the file.
    uint32_t maxLength = 0;

    // No line is longer than maxLength, so the product is reached only when all are equally long:
    // lengths 3, 3, 2 give 8 items, not 9. Blank lines leave no record in lines and therefore need
    // their own flag.
    bool IsTable() const { return !hasBlankLines && items.size() == lines.size() * maxLength; }
    size_t AlphabetBound() const { return items.empty() ? 0 : std::ranges::max(items) + 1; }
};

void ScanLine(LineScanner scanner, const LineReader& reader, ScannedFile& file) {
    if (scanner.AtEnd()) {
        file.hasBlankLines = true;
        return;
    }
    // The reference stays valid because nothing is added to lines during the rest of the call;
    // only items grows.
    ScannedFile::Line& line = file.lines.emplace_back();
    if (file.hasTransactionIds) line.transactionId = ExpectTransactionId(scanner);
    const size_t start = file.items.size();
    AppendItems(scanner, file.items);
    line.length = static_cast<uint32_t>(file.items.size() - start);
    file.maxLength = std::max(file.maxLength, line.length);
    if (file.hasBinSizes) line.binCount = ExpectBinCount(scanner, reader);
    if (!scanner.AtEnd()) scanner.ExpectNumber<Item>("an item");
    scanner.ExpectEnd();
}

ScannedFile Scan(const std::string& path) {
    LineReader reader(path, "FimiDbFile::Read() --- Could not read file.",
                      {.readError = "Error while scanning DB.",
                       .longLine = "FimiDbFile::Read() -- Line does not fit in buffer."});
    PrintAbove(1, " * Scanning file:\tin progress...");
    // An empty file is treated like a blank first line, and both fail, because the format cannot
    // be told without a first row.
    std::optional<std::string_view> line = reader.NextLine();
    LineScanner first(line.value_or(""), reader);
    if (first.AtEnd()) throw reader.Error("Error while scanning DB (at first line).");

    ScannedFile file;
    file.hasBinSizes = line->find('(') != std::string_view::npos;
    file.hasTransactionIds = first.Take("[");
    // The loop starts with the line already fetched. It gets a new scanner, since the one above
    // has moved past the "[", so the first line is also read as data.
    for (; line; line = reader.NextLine()) ScanLine(LineScanner(*line, reader), reader, file);

    PrintAbove(1, "\r * Scanning file: done                       \n");
    PrintAbove(1, " * Database:\t%d rows, maximal %d columns\n", file.lines.size(), file.maxLength);
    PrintAbove(1, " * \t\thas bin sizes: %s\n", file.hasBinSizes ? "yes" : "no");
    PrintAbove(1, " * \t\thas transaction id's: %s\n", file.hasTransactionIds ? "yes" : "no");
    return file;
}

ItemSetList MakeRows(const ScannedFile& file, ItemSetType type, size_t alphabetBound) {
    ItemSetList rows;
    rows.reserve(file.lines.size());
    // The span shrinks from the front as rows are cut off: with lengths 3 and 2 the first row
    // takes items 0 to 2, the second items 3 and 4. Lines must be visited in file order.
    std::span<const Item> rest = file.items;
    for (const ScannedFile::Line& line : file.lines) {
        rows.push_back(ItemSet::Create(
            type, rest.first(line.length), alphabetBound,
            {.usageCount = line.binCount, .support = 1, .candidateId = line.transactionId}));
        rest = rest.subspan(line.length);
    }
    return rows;
}

// Needs a file for which IsTable holds, because it steps through the flat list by the row length:
// with three columns, position 1 visits items 1, 4, 7 and so on.
ItemSetList MakeColumns(const ScannedFile& file, const Database& db) {
    ItemSetList columns;
    for (size_t position = 0; position < file.maxLength; ++position) {
        columns.push_back(db.CreateItemSet({}, {.usageCount = 1, .support = 1}));
        for (size_t i = position; i < file.items.size(); i += file.maxLength) {
            columns.back()->AddItemToSet(file.items[i]);
        }
    }
    return columns;
}

}  // namespace

std::unique_ptr<Database> FimiDbFile::Read(const std::string& path) {
    PrintAbove(1, "** Database :: \n * Type:\t\tFIMI database\n * File:\t\t%s\n",
               FileUtils::BaseName(path));
    const ScannedFile file = Scan(path);
    const size_t bound = file.AlphabetBound();
    const ItemSetType type = ChooseType(bound);

    PrintAbove(1, " * Reading database:\tin progress...\r");
    auto db = std::make_unique<Database>(type, MakeRows(file, type, bound), file.hasBinSizes);
    PrintAbove(1, " * Reading database:\tdone          \n");
    db->SetHasTransactionIds(file.hasTransactionIds);
    db->ComputeEssentials();
    if (file.IsTable()) db->SetColumnDefinition(MakeColumns(file, *db));
    SetPlace(*db, path);
    PrintAbove(2, "** Finished reading database.\n");
    PrintAbove(1, "\n");
    return db;
}

bool FimiDbFile::Write(Database& /*db*/, const std::string& /*path*/) {
    Print("Cannot write FIMI database. (Not useful anyway...)\n");
    return false;
}

}  // namespace kav
