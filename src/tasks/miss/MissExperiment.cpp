#include "tasks/miss/MissExperiment.h"

#include <algorithm>
#include <functional>

#include "pipeline/KavMain.h"
#include "qtils/Word.h"
#include "tasks/miss/ListSetting.h"
#include "tasks/recovery/Accuracy.h"
#include "tasks/recovery/Experiment.h"

namespace kav {
namespace {

std::vector<EstimationTechnique> ReadMethods(const Config& config) {
    std::vector<EstimationTechnique> methods;
    for (const std::string& word : ReadList<std::string>(config, "method")) {
        methods.push_back(StringToEMVt(word));
    }
    return methods;
}

constexpr Word<bool> kWhenDamaged[] = {{"first", true}, {"none", false}};

/// Whether a run without folds makes a table of the damaged data (`first`) or none (`none`).
bool CompressesFirst(const Config& config) {
    return RequireWord(kWhenDamaged, config.Read<std::string>("dmgwhen", "first"), "dmgwhen",
                       "Unknown dmgwhen: ");
}

size_t MostRemovedFromOneRow(const DamagedDatabase& damaged) {
    size_t most = 0;
    for (const auto& values : damaged.GetRemoved()) most = std::max(most, values.size());
    return most;
}

/// Tells of item sets that have gone from every transaction to none, or the other way round.
void CheckDeviations(const SupportDeviations& deviations, const Database& db) {
    const uint64_t numWithin = deviations.CountBelow(db.GetNumTransactions());
    if (numWithin == deviations.CountAll()) return;
    Print("nfis: %d, but csum: %d\n", deviations.CountAll(), numWithin);
}

}  // namespace

MissExperiment::MissExperiment(const Config& config)
    : mConfig(config),
      mNumFolds(ReadNumRuns(config, "numfolds")),
      mWeapon(StringToDBDt(config.Read<std::string>("weapon", ""))),
      mMethods(ReadMethods(config)),
      mScores(ReadList<std::string>(config, "method"), ReadList<uint32_t>(config, "eps", "1"),
              mNumFolds),
      mNumRepetitions(ReadNumRuns(config, "numReps")),
      mReferenceName(config.Read<std::string>(mNumFolds == 1 ? "iscname" : "foldiscname")),
      // Both are read whether the run uses them or not, so that a bad word is always refused.
      mCompressesFirst(CompressesFirst(config)),
      mAddsOneToUsages(ReadLaplaceOffset(config)) {
    // Without folds the one table is that of the damaged data, made only when they are compressed
    // first: known now, before any damage is done and any set is mined.
    CheckDamageSettings(mWeapon, config);
    ReadChaos(config);
    KavMain::CheckMiningSettings(mReferenceName, config);  // Its sets are watched in every run.
    // With folds they are mined from each fold, even where a collection of the name is found.
    if (mNumFolds > 1) KavMain::CheckMinable(mReferenceName, "foldiscname");
    if (mNumFolds == 1 && !mCompressesFirst) {
        for (const EstimationTechnique method : mMethods) CheckHasTable(method, nullptr);
    } else {
        KavMain::CheckCodeTableSettings(config);
    }
}

const ScoreSheet& MissExperiment::Run(Database& db) {
    for (uint32_t repetition = 0; repetition < mNumRepetitions; ++repetition) {
        Print("-- Starting Repetition %d --\n", repetition);
        if (mNumFolds == 1) {
            RunOnWhole(db);
        } else {
            ForEachFold(db, mNumFolds, std::bind_front(&MissExperiment::RunOnFold, this));
        }
    }
    return mScores;
}

void MissExperiment::RunOnWhole(const Database& db) {
    const DamagedDatabase damaged = DamageDatabase(db, mWeapon, mConfig);
    const DamagedTable compressed =
        mCompressesFirst ? CompressDamaged(damaged, mConfig) : DamagedTable();
    Print("maxMis: %d\n", MostRemovedFromOneRow(damaged));
    ScoreMethods(db, damaged, compressed.table.get());
}

void MissExperiment::RunOnFold(const Database& fold, Database& training) {
    const DamagedDatabase damaged = DamageDatabase(fold, mWeapon, mConfig);
    const std::unique_ptr<CodeTable> table = KavMain::CreateCodeTable(training, mConfig);
    if (mAddsOneToUsages) table->AddOneToEachUsageCount();
    ScoreMethods(fold, damaged, table.get());
}

void MissExperiment::ScoreMethods(const Database& intact, const DamagedDatabase& damaged,
                                  CodeTable* table) {
    const ItemSetList sets = mNumFolds == 1
                                 ? ProvideReferenceSets(mReferenceName, intact)
                                 : MineReferenceSets(mReferenceName, intact, "foldiscname");
    for (size_t method = 0; method < mMethods.size(); ++method) {
        const RowValues estimates =
            ColumnBasedEstimation(damaged.GetDatabase(), table, mMethods[method], mConfig);
        const SupportDeviations deviations = CalculateEpsDeltaAccuracy(damaged, sets, estimates);
        mScores.Add(method, CalculateEstimationAccuracy(estimates, damaged.GetRemoved()),
                    deviations);
        if (mNumFolds == 1) CheckDeviations(deviations, intact);
    }
}

}  // namespace kav
