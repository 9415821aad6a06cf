#include <algorithm>

#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"
#include "zaro/db/KavDbFile.h"

namespace kav {
namespace {

/// The path, or as much of its end as fits on a console line.
std::string Shortened(const std::string& path) {
    constexpr size_t kRoom = 55;
    if (path.size() <= kRoom) return path;
    const std::string name = FileUtils::BaseName(path);
    return name != path ? name : path.substr(path.size() - kRoom);
}

/// A file without rows has no labels, and cannot be read back if it says otherwise.
bool HasLabels(const Database& db) {
    return db.GetType() == DatabaseType::Classed && db.GetNumRows() > 0;
}

/// Of the rows as they are written. The database's own figure may be left above it by a removal of
/// items, and the header is to state the rows that the file holds.
uint32_t LongestRow(const Database& db) {
    uint32_t longest = 0;
    for (const ItemSetPtr& row : db.GetRows()) longest = std::max(longest, row->GetLength());
    return longest;
}

void WriteStatistics(FileWriter& file, const Database& db) {
    file.Print("kav-1.6\nmi: nR=%u nT=%u nI=%lu aS=%u sS=%.5lf mL=%u b?=%d c?=%d tid?=%d\n",
               db.GetNumRows(), db.GetNumTransactions(), db.GetNumItems(), db.GetAlphabetSize(),
               db.GetStdDbSize(), LongestRow(db), int{db.HasBinSizes()}, int{HasLabels(db)},
               int{db.HasTransactionIds()});
    std::vector<uint32_t> counts;
    std::vector<uint32_t> rowCounts;
    for (const auto& [item, count] : db.GetAlphabet()) {
        counts.push_back(count);
        rowCounts.push_back(db.GetAlphabetNumRows()[item]);
    }
    file.Print("ab: %s\nac: %s\n", Join(ItemsIn(db.GetAlphabet())), Join(counts));
    if (db.StoresRowCounts()) file.Print("ar: %s\n", Join(rowCounts));
}

void WriteDefinitions(FileWriter& file, const Database& db) {
    if (db.GetItemTranslator() != nullptr) {
        file.Print("it: %s\n", db.GetItemTranslator()->ToString());
    }
    if (db.GetColumnDefinition().size() > 1) {
        std::string_view lead = "cd: ";
        for (const ItemSetPtr& column : db.GetColumnDefinition()) {
            file.Print("%s%s", lead, column->ToString());
            lead = ", ";
        }
        file.Write("\n");
    }
    if (db.GetNumClasses() > 0) file.Print("cl: %s\n", Join(db.GetClassDefinition()));
}

void WriteRows(FileWriter& file, const Database& db) {
    for (uint32_t number = 0; number < db.GetNumRows(); ++number) {
        const ItemSet& row = db.GetRow(number);
        if (db.HasTransactionIds()) file.Print("[%lu] ", row.candidateId);
        file.Print("%d: %s", row.GetLength(), row.ToString(db.HasBinSizes()));
        if (HasLabels(db)) file.Print(" [%d]", db.GetClassLabel(number));
        file.Write("\n");
    }
}

}  // namespace

bool KavDbFile::Write(Database& db, const std::string& path) {
    PrintAbove(1, "** Writing KAV database to file\n * File:\t\t%s\n", Shortened(path));
    db.ComputeEssentials();
    WriteFile(path, "Could not write database.", [&](FileWriter& file) {
        WriteStatistics(file, db);
        WriteDefinitions(file, db);
        WriteRows(file, db);
    });
    SetPlace(db, path);
    PrintAbove(1, "** Finished writing database.\n\n");
    return true;
}

}  // namespace kav
