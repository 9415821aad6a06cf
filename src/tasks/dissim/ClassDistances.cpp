/*
 * Measures how much the classes of one database differ from each other. CompareClasses checks the
 * settings, splits the database into one part per class that has rows, and builds a corrected code
 * table for every part. WriteDistances then compares each pair of parts once and ends the report
 * with the average. The tables must all be built and corrected before the first comparison, as
 * every distance needs the tables of both classes.
 */
#include "tasks/dissim/ClassDistances.h"

#include <cmath>
#include <limits>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/FileWriter.h"
#include "qtils/logger/Logger.h"
#include "tasks/dissim/Measure.h"
#include "zaro/Zaro.h"
#include "zaro/db/ClassedDatabase.h"

namespace kav {
namespace {

// The table stays null until CompareClasses fills it in, and WriteDistances dereferences it
// unchecked.
struct ClassPart {
    Item label;
    std::unique_ptr<Database> db;
    std::unique_ptr<CodeTable> table;
};

/// In the order of the class definition, and still without their tables.
std::vector<ClassPart> SplitIntoClasses(const Database& db) {
    if (db.GetNumClasses() == 0) {
        throw Failure("The database has no class definition.",
                      db.GetFullPath() + "; a native file lists its class items behind \"cl:\"");
    }
    DatabaseList parts = ClassedDatabase(db, /*extract=*/true).SplitOnClassLabels();
    std::vector<ClassPart> classes;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Part i belongs to entry i of the class definition. The label is taken before empty parts
        // are skipped, so leaving one out doesn't shift the labels of the rest.
        const Item label = db.GetClassDefinition()[i];
        if (parts[i]->GetNumRows() > 0) {
            classes.push_back({label, std::move(parts[i]), nullptr});
        } else {
            Logger::LogWarning(Format("Class %d has no rows, and is left out.", label));
        }
    }
    return classes;
}

double AverageOf(double sum, size_t numPairs) {
    // With fewer than two classes left the division would be 0 by 0, so nan is returned with a
    // warning.
    if (numPairs == 0) {
        Logger::LogWarning("The average is nan: there are no two classes to compare.");
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(sum)) {
        Logger::LogWarning(
            "Some distances are inf: with lpcoffset = 0 a table has no code for what its own class "
            "lacks, and identical rows take 0 bits.");
    }
    return sum / static_cast<double>(numPairs);
}

void WriteDistances(FileWriter& out, const std::vector<ClassPart>& classes) {
    double sum = 0;
    size_t numPairs = 0;
    for (auto later = classes.begin(); later != classes.end(); ++later) {
        // The inner loop stops before `later`, so no class meets itself and no pair comes twice.
        // Classes 10, 11 and 12 give 10 <> 11, 10 <> 12 and 11 <> 12.
        for (auto earlier = classes.begin(); earlier != later; ++earlier, ++numPairs) {
            const double distance =
                Dissimilarity(*later->db, *later->table, *earlier->db, *earlier->table);
            out.Print("%d <> %d :: %.02f\n", earlier->label, later->label, distance);
            sum += distance;
        }
    }
    out.Print("\nAvgDS = %.02f\n", AverageOf(sum, numPairs));
}

}  // namespace

void CompareClasses(const Config& config) {
    const auto iscName = config.Read<std::string>("iscname");
    const ItemSetType type = ReadDataType(config);
    const auto factor = config.Read<uint32_t>("lpcfactor");
    const auto offset = config.Read<uint32_t>("lpcoffset");
    if (factor == 0 && offset == 0) {
        throw Failure("Settings 'lpcfactor' and 'lpcoffset' cannot both be 0: no code is left.");
    }
    // Checked before the database is read, so that bad settings are not found halfway through the
    // classes.
    KavMain::CheckCodeTableSettings(config);

    std::vector<ClassPart> classes =
        SplitIntoClasses(*ProvideDatabase(DatabaseNameOf(iscName), type));
    for (ClassPart& part : classes) {
        part.table = KavMain::CreateCodeTable(*part.db, config);
        part.table->ApplyLaplaceCorrection(factor, offset);
    }
    // Factor and offset are part of the file name, so runs with different corrections don't
    // overwrite each other's results.
    TryWriteFile(Format("%s%s_%u_%u_classdistance.txt", Zaro::sWorkingDir, iscName, factor, offset),
                 [&](FileWriter& out) { WriteDistances(out, classes); });
}

}  // namespace kav
