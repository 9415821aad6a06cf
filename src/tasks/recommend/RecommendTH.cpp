/*
 * Runs the recommendation experiment, either once on the whole database or once per fold. The
 * settings are read and checked before the database, and the weapon, options and single items are
 * stored in members that the runs only read. Each run damages its rows and obtains a code table.
 * `RecommendAndReport` then lets a `Recommender` choose for every row and passes the result to the
 * report, whose totals are printed at the end.
 */
#include "tasks/recommend/RecommendTH.h"

#include "pipeline/KavMain.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

using Weapon = RecommendableDatabaseDamageTechnique;

constexpr Word<Weapon> kWeapons[] = {{"none", Weapon::None}, {"snipe", Weapon::Snipe}};

Weapon StringToRDBDt(std::string_view word) {
    return RequireWord(
        kWeapons, word, "weapon",
        "RecommendTH::StringToRDBDt - Unknown RecommendableDatabaseDamageTechnique: ");
}

// Nothing is removed here, so the report will count no missing values.
DamagedDatabase DamageDBNone(const Database& db) { return DamagedDatabase(db); }

DamagedDatabase DamageDBSnipe(const Database& db) {
    DamagedDatabase damaged(db);
    damaged.RemoveRandomValueOfEachRow();
    return damaged;
}

DamagedDatabase DamageDatabase(const Database& db, Weapon weapon) {
    switch (weapon) {
        case Weapon::None: return DamageDBNone(db);
        case Weapon::Snipe: return DamageDBSnipe(db);
    }
    // Reached only by a value outside the enum, as both enumerators return above.
    throw OperationFailure("RecommendTH::DamageDatabase", "Unknown DatabaseDamageTechnique");
}

}  // namespace

void RecommendTH::HandleTask() {
    static constexpr Word<void (RecommendTH::*)()> kCommands[] = {
        {"recommend", &RecommendTH::AndersNogIets},
    };
    (this->*SelectCommand(kCommands, "MissTH :: "))();
}

void RecommendTH::AndersNogIets() {
    Zaro::SetWorkingDir(Zaro::sExpDir + "recom/");
    // The number is kept as well, because cross-validation also orders the rows by it.
    const uint32_t chaos = SeedFromChaos(mConfig);
    const uint32_t numFolds = ReadNumRuns(mConfig, "numfolds");
    ReadTechniques();  // A bad word is refused before the database is read.
    KavMain::CheckCodeTableSettings(mConfig);
    // The table of the intact data is that of `iscname` as written: its parts cannot stand for it.
    if (numFolds == 1 && mIntactFirst) {
        KavMain::CheckMiningSettings(mConfig.Read<std::string>("iscname"), mConfig);
    }
    const std::unique_ptr<Database> db =
        Database::RetrieveDatabase(mConfig.Read<std::string>("dbname"));
    // Before the gaps are filled, for what only fills a gap is no item to recommend.
    mSingletons = db->GetAlphabetSets();
    db->FillAlphabetGaps();
    if (numFolds == 1) {
        RunOnWhole(*db);
    } else {
        CrossValidate(*db, numFolds, chaos);
    }
}

void RecommendTH::ReadTechniques() {
    mWeapon = StringToRDBDt(mConfig.Read<std::string>("weapon", ""));
    mOptions = {.technique = StringToRt(mConfig.Read<std::string>("stylee", "minEncSz")),
                .possibility = StringToRp(mConfig.Read<std::string>("consider", "abItem")),
                .allowEmpty = mConfig.Read<bool>("allowempty", true)};
    // The key is the reverse of the member: by default the damage comes first and the table is
    // made from the damaged data.
    mIntactFirst = !mConfig.Read<bool>("dmgFirst", true);
    mAddsOneToUsages = ReadLaplaceOffset(mConfig);
}

void RecommendTH::RunOnWhole(Database& db) const {
    std::unique_ptr<CodeTable> intactTable;
    if (mIntactFirst) intactTable = ProvideIntactTable(db);
    const DamagedDatabase damaged = DamageDatabase(db, mWeapon);
    // Only one of the two tables is made. Both owners live until the end of the method, for
    // `table` below merely refers to one of them.
    const DamagedTable damagedTable =
        intactTable ? DamagedTable() : CompressDamaged(damaged, mConfig);
    CodeTable& table = intactTable ? *intactTable : *damagedTable.table;

    RecommendationReport report(RecommendationReport::Style::Plain);
    RecommendAndReport(damaged, table, report);
    report.PrintTotals();
}

void RecommendTH::CrossValidate(Database& db, uint32_t numFolds, uint32_t chaos) const {
    // The rows are shuffled before they are divided, so the folds do not follow the order in which
    // the data is stored.
    db.RandomizeRowOrder(chaos);
    // One report serves all folds, so that its totals cover the whole database.
    RecommendationReport report(RecommendationReport::Style::WithUsage);
    ForEachFold(db, numFolds, [&](const Database& fold, Database& training) {
        // Only the fold loses values. The table comes from the training rows, which stay
        // undamaged, so `mIntactFirst` plays no part here.
        const DamagedDatabase damaged = DamageDatabase(fold, mWeapon);
        // The table is a temporary that lives until this call returns, which is long enough for
        // the `Recommender` that borrows it inside.
        RecommendAndReport(damaged, *KavMain::CreateCodeTable(training, mConfig), report);
    });
    report.PrintTotals();
}

std::unique_ptr<CodeTable> RecommendTH::ProvideIntactTable(Database& db) const {
    if (NamesOtherDatabase(mConfig.Read<std::string>("iscname"), db)) {
        return KavMain::CreateCodeTable(db, mConfig);
    }
    return KavMain::ProvideCodeTable(db, mConfig, /*zap=*/true);
}

void RecommendTH::RecommendAndReport(const DamagedDatabase& damaged, CodeTable& table,
                                     RecommendationReport& report) const {
    // This changes the table itself and must come before any length is computed. A table should
    // pass through here once, since a second call would add one again.
    if (mAddsOneToUsages) table.AddOneToEachUsageCount();
    const Recommender recommender(table, mSingletons, mOptions);
    // The report pairs rows and recommendations by index, so both must come from the same damaged
    // database.
    report.PrintRows(damaged, recommender.OokDatNog(damaged.GetDatabase()));
}

}  // namespace kav
