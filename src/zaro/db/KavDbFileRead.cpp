/*
 * Reads a database in the native text format: the header first, then as many rows as it announces,
 * then its definitions. The header decides which parts a row line has, which items are allowed and
 * whether the result is a ClassedDatabase. RowReader collects rows and labels, which are moved
 * into the database after the last row has been read. Malformed rows end the reading with an
 * error, while wrong totals in the header only lead to warnings.
 */
#include <algorithm>
#include <utility>

#include "qtils/FileUtils.h"
#include "qtils/LineScanner.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"
#include "zaro/db/ClassedDatabase.h"
#include "zaro/db/KavDbFile.h"
#include "zaro/db/KavDbHeader.h"

namespace kav {
namespace {

/// Turns row lines into rows and labels.
class RowReader {
public:
    RowReader(LineReader& reader, const KavDbHeader& header, ItemSetType type, size_t bound)
        : mReader(reader), mHeader(header), mType(type), mInAlphabet(bound) {
        // The bound must lie above every item of the header's alphabet, or this would write
        // outside the flags. Read takes it from a database that was given that same alphabet.
        for (const auto& [item, count] : header.alphabet) mInAlphabet[item] = true;
    }

    void ReadAll() {
        // Blank lines skipped in a tagged file do not count as rows. A file that ends too early
        // fails in RequireLine.
        while (rows.size() < mHeader.numRows) {
            LineScanner line(mReader.RequireLine("Did not read numRows rows. Invalid database."),
                             mReader);
            // Without a length in front, a blank line is an empty row.
            if (!line.AtEnd() || !mHeader.IsTagged()) ReadRow(line);
        }
    }

    ItemSetList rows;
    // Runs parallel to rows, one label per row in the same order; stays empty when the header
    // announces no class labels.
    std::vector<Item> labels;

private:
    // The scanner only moves forward, so the parts must be taken in the order of the line. With
    // all flags set, "[17] 3: 3 4 8 (2) [1]" gives candidateId 17, three items, usageCount 2 and
    // label 1.
    void ReadRow(LineScanner& line) {
        ItemSetCounts counts{.usageCount = 1, .support = 1};
        if (mHeader.hasTransactionIds) counts.candidateId = ExpectTransactionId(line);
        ReadItems(line);
        if (mHeader.hasBinSizes) counts.usageCount = ExpectBinCount(line, mReader);
        if (mHeader.hasClassLabels) labels.push_back(ExpectLabel(line));
        line.ExpectEnd();
        rows.push_back(ItemSet::Create(mType, mItems, mInAlphabet.size(), counts));
    }

    /// A label outside the class definition would count for no class, and so go unnoticed.
    Item ExpectLabel(LineScanner& line) const {
        line.Expect("[");
        const auto label = line.ExpectNumber<Item>("a class label");
        line.Expect("]");
        // kNoLabel is accepted without being in the class definition, as it marks a row that has
        // no class.
        if (label != Database::kNoLabel &&
            std::ranges::find(mHeader.classes, label) == mHeader.classes.end()) {
            throw mReader.Error("Class label not in the class definition.",
                                Format("label %d", label));
        }
        return label;
    }

    void ReadItems(LineScanner& line) {
        mItems.clear();
        // A stated length is binding: "3: 3 4" fails for lack of an item, and "2: 3 4 8" leaves
        // the 8, which no later part of the line accepts. Without a length the items run up to the
        // first thing that is not a number.
        if (mHeader.IsTagged()) {
            const auto length = line.ExpectNumber<uint32_t>("the length of a row");
            line.Expect(":");
            while (mItems.size() < length) mItems.push_back(line.ExpectNumber<Item>("an item"));
        } else {
            AppendItems(line, mItems);
        }
        for (const Item item : mItems) {
            // The range is tested first, because indexing a vector<bool> does not check it. The
            // flag then catches gaps: with alphabet 3, 5, 9 the item 4 is within range but still
            // refused.
            if (item >= mInAlphabet.size() || !mInAlphabet[item]) {
                throw mReader.Error(ItemNotInAlphabet(item).what(), Format("item %d", item));
            }
        }
    }

    // The reader and the header are only referred to, so both must outlive this object.
    LineReader& mReader;
    const KavDbHeader& mHeader;
    ItemSetType mType;
    std::vector<bool> mInAlphabet;
    // Refilled for each row, which saves an allocation per line.
    std::vector<Item> mItems;
};

void PrintSummary(const KavDbHeader& header, ItemSetType type) {
    PrintAbove(1, " * Database:\t\t%dt %dr, %lui, %.2lfbits\n", header.numTransactions,
               header.numRows, header.numItems, header.stdDbSize);
    PrintAbove(1, " * \t\t\tpruned below support %d, maximum set length %d\n", header.minSupport,
               header.maxSetLength);
    if (header.hasBinSizes) PrintAbove(1, " * \t\t\tdatabase has bin sizes.\n");
    if (header.hasTransactionIds) PrintAbove(1, " * \t\t\tdatabase has transaction id's.\n");
    PrintAbove(1, " * Alphabet:\t\t%d items\n", header.alphabetSize);
    PrintAbove(1, " * Internal datatype:\t%s\n", ItemSet::TypeToFullName(type));
}

void SetDefinitions(Database& db, const KavDbHeader& header) {
    ItemSetList columns;
    // Each column is copied, since items may be erased from it and the header is const.
    for (std::vector<Item> items : header.columns) {
        // What is not in the alphabet is in no row, and so in no column.
        std::erase_if(items, [&](Item item) { return !header.alphabet.contains(item); });
        columns.push_back(db.CreateItemSet(items, {.usageCount = 1, .support = 1}));
    }
    db.SetColumnDefinition(std::move(columns));
    db.SetClassDefinition(header.classes);
    db.SetItemTranslator(header.translator);
}

void WarnOfWrongCounts(const Database& db, const KavDbHeader& header) {
    const auto check = [&](bool agrees, std::string_view what) {
        if (agrees) return;
        Logger::LogWarning(Format("%s: the header has the wrong %s, using the rows instead",
                                  db.GetFilename(), what));
    };
    // A header without tags has no number of transactions, so there is nothing to compare.
    check(!header.IsTagged() || header.numTransactions == db.GetNumTransactions(),
          "number of transactions");
    check(header.numItems == db.GetNumItems(), "number of items");
    check(header.alphabet == db.GetAlphabet(), "item counts");
    // Taking items out leaves the longest row too long, which is no mistake.
    check(header.maxSetLength >= db.GetMaxSetLength(), "maximum row length");
}

void WarnOfFurtherRows(LineReader& reader, Database& db) {
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        if (LineScanner(*line, reader).AtEnd()) continue;
        Logger::LogWarning(Format("%s: the header announces %d rows, ignoring the lines after them",
                                  db.GetFilename(), db.GetNumRows()));
        // One warning is enough, so the first line that is not blank ends the search.
        return db.NoteUnreadRows();
    }
}

}  // namespace

std::unique_ptr<Database> KavDbFile::Read(const std::string& path) {
    PrintAbove(1, "** Database :: \n * File:\t\t%s\n", FileUtils::BaseName(path));
    LineReader reader(path, "KavDbFile::Read() --- Could not open file for reading.",
                      {.readError = "Error while reading DB."});
    PrintAbove(2, " * Reading header:\tin progress...");
    const KavDbHeader header = KavDbHeader::Read(reader);
    PrintAbove(2, "\r * Reading header:\tdone.         \n");

    std::unique_ptr<Database> db =
        header.hasClassLabels ? std::make_unique<ClassedDatabase>() : std::make_unique<Database>();
    SetPlace(*db, path);
    db->SetHasTransactionIds(header.hasTransactionIds);
    // The alphabet comes first because the row type and the size of the row sets below depend on
    // its bound.
    db->SetAlphabet(header.alphabet);
    db->ComputeStdLengths();
    const ItemSetType type = ChooseType(db->GetAlphabetBound());
    PrintSummary(header, type);

    PrintAbove(2, " * Reading data:\tin progress...");
    RowReader body(reader, header, type, db->GetAlphabetBound());
    body.ReadAll();
    db->SetRows(type, std::move(body.rows), header.hasBinSizes);
    SetDefinitions(*db, header);
    if (header.hasClassLabels) {
        // The cast holds because the same flag made db a ClassedDatabase above.
        static_cast<ClassedDatabase&>(*db).SetClassLabels(std::move(body.labels));
    }
    PrintAbove(2, "\r * Reading data:\tdone          \n** Finished reading database.\n");

    // Has to follow ReadAll, when the reader stands behind the last announced row.
    WarnOfFurtherRows(reader, *db);
    WarnOfWrongCounts(*db, header);
    // The first lengths were computed from the header's counts. If the rows gave other counts,
    // those lengths no longer match and are computed again.
    if (header.alphabet != db->GetAlphabet()) db->ComputeStdLengths();
    PrintAbove(1, "\n");
    return db;
}

}  // namespace kav
