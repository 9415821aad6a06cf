/*
 * Turns a classed database into one database per class, for joint compression. Bin counts and the
 * class definition are checked before the split, and every refusal is a thrown Failure that names
 * the database. Afterwards the row counts of the splits are held against the whole: some rows
 * without a class give a warning, but if no row has one, the call fails.
 */
#include "blocks/verudoze/ClassSplits.h"

#include <algorithm>

#include "qtils/Format.h"
#include "qtils/logger/Logger.h"
#include "zaro/db/ClassedDatabase.h"

namespace kav {
namespace {

constexpr uint32_t kMaxClasses = 255;

Failure Unfit(const Database& db, const std::string& reason) {
    return Failure("Joint compression " + reason, "database " + db.GetName());
}

void CheckClassDefinition(const Database& db) {
    const std::vector<Item>& classes = db.GetClassDefinition();
    if (classes.empty()) {
        throw Unfit(db, "needs a class definition: list the class items on a \"cl:\" line.");
    }
    if (classes.size() > kMaxClasses) {
        throw Unfit(db, Format("takes at most %d classes, not %d.", kMaxClasses, classes.size()));
    }
    for (const Item label : classes) {
        // Each label is counted over the whole list; the limit on the number of classes, checked
        // before, keeps this quadratic search small.
        if (std::ranges::count(classes, label) == 1) continue;
        throw Unfit(db, Format("needs distinct classes, but %d is listed twice.", label));
    }
}

}  // namespace

DatabaseList SplitForJointCompression(const Database& db) {
    if (db.HasBinSizes()) throw Unfit(db, "cannot use bin counts: unbin the database first.");
    CheckClassDefinition(db);
    DatabaseList splits = ClassedDatabase(db, /*extract=*/true).SplitOnClassLabels();

    // With 100 rows and splits of 60 and 30 rows, 10 are left out and reported; with empty splits
    // all 100 remain, which is refused.
    uint32_t numLeftOut = db.GetNumRows();
    for (const auto& split : splits) numLeftOut -= split->GetNumRows();
    if (numLeftOut == db.GetNumRows()) throw Unfit(db, "found no row that has a class.");
    if (numLeftOut > 0) {
        Logger::LogWarning(
            Format("Rows without a class are left out: %d of %d.", numLeftOut, db.GetNumRows()));
    }
    return splits;
}

}  // namespace kav
