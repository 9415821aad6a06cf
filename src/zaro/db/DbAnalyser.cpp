/*
 * Writes a text report on a database in three sections: general figures, the alphabet with counts
 * and code lengths, and a histogram of row lengths. Analyse opens the file, has the database
 * compute its essentials and then passes the same file and database to each section writer in
 * turn. The sections only read the database, so the computing has to come first.
 */
#include "zaro/db/DbAnalyser.h"

#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

// An empty whole gives 0 instead of a division by zero, so a database without transactions can
// still be reported.
float Ratio(uint64_t part, uint64_t whole) {
    return whole == 0 ? 0 : static_cast<float>(part) / static_cast<float>(whole);
}

void WriteGeneral(FileWriter& file, const Database& db) {
    file.Write("* General information\n\n");
    file.Print("Number of rows:\t\t\t%d\n", db.GetNumRows());
    file.Print("Has bin sizes:\t\t\t%s\n", db.HasBinSizes() ? "yes" : "no");
    if (db.HasBinSizes()) file.Print("# transactions:\t\t\t%d\n", db.GetNumTransactions());
    file.Print("Number of items:\t\t%d\n", db.GetNumItems());
    file.Print("Average row length:\t\t%.2f\n", Ratio(db.GetNumItems(), db.GetNumTransactions()));
    file.Print("Alphabet length:\t\t%d\n", db.GetAlphabetSize());
    file.Print("Standard DB size:\t\t%.2f\n", db.GetStdDbSize());
    file.Print("Current data type:\t\t%s\n",
               db.GetDataType() == ItemSetType::Uint16 ? "uint16" : "bit");
}

void WriteAlphabet(FileWriter& file, const Database& db) {
    file.Write("\n* Alphabet\n\nValue\t\tCount\t\t\t\tStdLength\n");
    for (const auto& [item, count] : db.GetAlphabet()) {
        file.Print("%d", item);
        // With a translator the alphabet holds codes, so the value behind each code is printed
        // after it.
        if (const ItemTranslator* translator = db.GetItemTranslator()) {
            file.Print("=>%d", translator->GetValue(item));
        }
        // The count is widened before it is multiplied, since 50,000,000 * 100 no longer fits in
        // 32 bits. A count of 30 in 120 transactions gives 25.0%.
        const float share =
            static_cast<float>(uint64_t{count} * 100) * Ratio(1, db.GetNumTransactions());
        file.Print("\t\t%6d (%.1f%%)\t\t\t%.3f\n", count, share, db.GetStdLengths()[item]);
    }
}

void WriteRowLengths(FileWriter& file, const Database& db) {
    // Indexed by the length itself, hence the extra slot. The maximum set length must not be below
    // the longest row, or the counting loop would write past the end.
    std::vector<uint64_t> rows(db.GetMaxSetLength() + 1);
    std::vector<uint64_t> transactions(rows.size());
    for (const ItemSetPtr& row : db.GetRows()) {
        ++rows[row->GetLength()];
        // A row with usage count 3 adds one to the rows of its length but three to the
        // transactions.
        transactions[row->GetLength()] += row->usageCount;
    }
    file.Write("\n* Row lengths:\n\n");
    // Empty rows are counted in slot 0 but not listed.
    for (size_t length = 1; length < rows.size(); ++length) {
        file.Print(" %4d => %5d", length, rows[length]);
        if (db.HasBinSizes()) {
            file.Print("  |  %5d (%3.1f%%)", transactions[length],
                       Ratio(rows[length] * 100, transactions[length]));
        }
        file.Write("\n");
    }
}

}  // namespace

void DbAnalyser::Analyse(Database& db, const std::string& path) {
    PrintAbove(1, "** Analysing database\n * Output File:\t%s\n", FileUtils::BaseName(path));
    WriteFile(path, "Could not write analysis file.", [&](FileWriter& file) {
        db.ComputeEssentials();
        PrintAbove(1, " * Writing analysis:\tin progress...");
        file.Write("** DWISK database analysis **\n\n");
        WriteGeneral(file, db);
        WriteAlphabet(file, db);
        WriteRowLengths(file, db);
    });
    PrintAbove(1, "\r * Writing analysis:\tdone          \n");
    PrintAbove(2, "** Finished database analysis.\n");
    PrintAbove(1, "\n");
}

}  // namespace kav
