/*
 * Dispatches the dissimilarity commands and carries out one of them itself. Three commands hand
 * the configuration to functions elsewhere. The fourth reads two databases and two code tables
 * from one directory, checks that they can be compared, and writes the resulting number there.
 */
#include "tasks/dissim/DissimilarityTH.h"

#include "blocks/dwisk/codetable/CodeTable.h"
#include "pipeline/Databases.h"
#include "qtils/FileWriter.h"
#include "tasks/dissim/ClassDistances.h"
#include "tasks/dissim/InnerDistances.h"
#include "tasks/dissim/Measure.h"

namespace kav {
namespace {

// Rejecting an empty database here spares the callers a check of their own before they compare.
std::unique_ptr<Database> ReadWithRows(const std::string& name, const std::string& dir) {
    auto db = ProvideDatabaseFile(name, dir);
    if (db->GetNumRows() == 0) throw Failure("There are no rows to compare.", db->GetFullPath());
    return db;
}

std::unique_ptr<CodeTable> LoadCorrected(const std::string& path, Database& db) {
    auto table = RequireCodeTable(path, db);
    // With one added, an item set that its own database does not use still has a count above 0,
    // and so a code of finite length when the other database needs it.
    table->AddOneToEachUsageCount();
    return table;
}

}  // namespace

void DissimilarityTH::HandleTask() {
    static constexpr Word<void (DissimilarityTH::*)()> kCommands[] = {
        {"innerdbdists", &DissimilarityTH::InnerDBDistances},
        {"innerdbdiststofull", &DissimilarityTH::InnerDBSampleToFullDBDistances},
        {"classdistances", &DissimilarityTH::ClassDistances},
        {"gimmethedistance", &DissimilarityTH::ComputeDSForGivenDBsAndCTs},
    };
    (this->*SelectCommand(kCommands, "DissimilarityTH :: "))();
}

double DissimilarityTH::BerekenAfstandTussen(const Database& d1, const Database& d2, CodeTable& t1,
                                             CodeTable& t2) {
    // The arguments change order: callers pass both databases and then both tables, while
    // Dissimilarity takes each database next to its table.
    return Dissimilarity(d1, t1, d2, t2);
}

void DissimilarityTH::InnerDBDistances() { NoteResultsDir(CompareSamplePairs(mConfig)); }

void DissimilarityTH::InnerDBSampleToFullDBDistances() {
    NoteResultsDir(CompareSamplesWithWhole(mConfig));
}

void DissimilarityTH::ClassDistances() { CompareClasses(mConfig); }

void DissimilarityTH::ComputeDSForGivenDBsAndCTs() {
    const auto dir = mConfig.Read<std::string>("dsDir");
    const auto dbName1 = mConfig.Read<std::string>("db1");
    const auto dbName2 = mConfig.Read<std::string>("db2");
    const auto tableName1 = mConfig.Read<std::string>("ct1");
    const auto tableName2 = mConfig.Read<std::string>("ct2");

    const auto db1 = ReadWithRows(dbName1, dir);
    const auto db2 = ReadWithRows(dbName2, dir);
    // This runs before the tables are loaded, because each table is later used on the other
    // database as well and must know its items.
    RequireSameItems(*db1, *db2);
    // The directory is joined to the name as it stands, so dsDir must end in a separator; ct1 and
    // ct2 are given without ".ct". The first table is read against db1 and the second against db2,
    // and the pairs must not be crossed.
    const auto table1 = LoadCorrected(dir + tableName1 + ".ct", *db1);
    const auto table2 = LoadCorrected(dir + tableName2 + ".ct", *db2);
    const double dissimilarity = BerekenAfstandTussen(*db1, *db2, *table1, *table2);
    TryWriteFile(dir + "dissimilarity.txt",
                 [&](FileWriter& out) { out.Print("%f\n", dissimilarity); });
    NoteResultsDir(dir);
}

}  // namespace kav
