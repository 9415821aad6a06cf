/*
 * Runs the task's commands: a full experiment on missing values, and two pairs of commands that
 * exchange damaged data with outside tools. One command of a pair exports a damaged database; the
 * other repeats the damage and scores the tool's answer against the removed values. The damage
 * itself is not stored for the second command, so both need the same database, weapon, damage
 * settings and `chaos`. Settings are checked before the database is read, as far as that is
 * possible without it.
 */
#include "tasks/miss/MissingValuesTH.h"

#include <cmath>

#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/FileUtils.h"
#include "qtils/RandomUtils.h"
#include "qtils/logger/Logger.h"
#include "tasks/miss/Columns.h"
#include "tasks/miss/Exports.h"
#include "tasks/miss/MissExperiment.h"
#include "tasks/recovery/Accuracy.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

std::string AnswerPath(const std::string& name) { return Zaro::sExpDir + "miss/" + name; }

// An accuracy that has no value is reported as 0.
double AccuracyOrZero(const RowValues& estimates, const DamagedDatabase& damaged) {
    return CalculateEstimationAccuracy(estimates, damaged.GetRemoved()).value_or(0);
}

}  // namespace

void MissingValuesTH::HandleTask() {
    static constexpr Word<void (MissingValuesTH::*)()> kCommands[] = {
        {"miss", &MissingValuesTH::Miss},
        {"damnml", &MissingValuesTH::DamageForMatlab},
        {"accrml", &MissingValuesTH::AccurForMatlab},
        {"damnqel", &MissingValuesTH::DamageForQel},
        {"accrqel", &MissingValuesTH::AccurFromQel},
    };
    (this->*SelectCommand(kCommands, "MissTH :: "))();
}

void MissingValuesTH::Miss() {
    MissExperiment experiment(mConfig);  // Its settings are refused before the database is read.
    const std::unique_ptr<Database> db = ProvideTabularData();
    const std::string prefix = Zaro::sWorkingDir + GetDatabaseName();
    const std::string directory = prefix + FileUtils::ClaimStampedDirectory(prefix) + "/";
    Zaro::SetWorkingDir(directory);
    try {
        SeedFromChaos(mConfig);

        // Opened first, so that a long run is not made in vain.
        FileWriter file(directory + "estOutfile.txt", "Could not write the estimation scores.");
        const ScoreSheet& scores = experiment.Run(*db);
        scores.PrintScores();
        scores.WriteScores(file);
        file.Commit();
    } catch (...) {
        // Some settings can only be refused against the database's columns, in the run: one that
        // ends before it has written anything leaves no directory.
        FileUtils::RemoveDir(directory);
        throw;
    }
}

void MissingValuesTH::DamageForMatlab() {
    const DatabaseDamageTechnique weapon = ReadWeapon();
    // The intact database is a temporary that ends with this statement; the damage was done to a
    // copy.
    const DamagedDatabase damaged = DamageForExchange(*ProvideTabularData(), weapon);
    WriteMatrixFile(GetExportPath(".mldata"), damaged.GetDatabase());
}

void MissingValuesTH::AccurForMatlab() {
    const DatabaseDamageTechnique weapon = ReadWeapon();
    const ValueChoice choice = ReadValueChoice();
    mConfig.Read<uint32_t>("eps", 0);  // Its default needs the database; a bad value does not.
    const auto iscName = mConfig.Read<std::string>("iscname");
    KavMain::CheckMiningSettings(iscName, mConfig);
    const std::unique_ptr<Database> db = ProvideTabularData();
    const DamagedDatabase damaged = DamageForExchange(*db, weapon);
    // Rounded up, so that a small database does not get a threshold of 0: 50 rows give 1, and 1250
    // rows give 13.
    const auto onePercent = static_cast<uint32_t>(std::ceil(0.01 * db->GetNumRows()));
    const auto eps = mConfig.Read<uint32_t>("eps", onePercent);

    // Must follow the damage, which seeds from `chaos` itself; seeding earlier would be overridden
    // there, and the guesses would follow from `chaos`.
    RandomUtils::Init();  // Guesses differ from run to run.
    const RowValues estimates =
        EstimateFromProbabilityFile(AnswerPath(GetDatabaseName() + "-probs.txt"), damaged, choice);
    const SupportDeviations deviations =
        CalculateEpsDeltaAccuracy(damaged, ProvideReferenceSets(iscName, *db), estimates);
    Print("%f (%d,%.2f)\n", AccuracyOrZero(estimates, damaged), eps,
          deviations.ShareFrom(eps).value_or(0));
}

void MissingValuesTH::DamageForQel() {
    const DatabaseDamageTechnique weapon = ReadWeapon();
    const DamagedDatabase damaged = DamageForExchange(*ProvideTabularData(), weapon);
    // Both files come from the same damaged copy, so the columns listed in one match the rows in
    // the other.
    WriteColumnFile(GetExportPath(".names"), damaged.GetDatabase());
    WriteRowFile(GetExportPath(".data"), damaged.GetDatabase());
}

void MissingValuesTH::AccurFromQel() {
    const DatabaseDamageTechnique weapon = ReadWeapon();
    const ValueChoice choice = ReadValueChoice();
    const std::string network = AnswerPath(mConfig.Read<std::string>("nwname") + ".nw");
    // There is no new seeding after this, unlike in AccurForMatlab, so later draws from the
    // generator continue the sequence that the damage began.
    const DamagedDatabase damaged = DamageForExchange(*ProvideTabularData(), weapon);
    const RowValues estimates = EstimateFromNetworkFile(network, damaged, choice);
    Print("%f\n", AccuracyOrZero(estimates, damaged));
}

std::unique_ptr<Database> MissingValuesTH::ProvideTabularData() const {
    std::unique_ptr<Database> db = ProvideDatabase(GetDatabaseName());
    // DamageDatabase relies on a database that has columns, so the commands get theirs through
    // here.
    CheckColumns(*db);
    return db;
}

DatabaseDamageTechnique MissingValuesTH::ReadWeapon() const {
    const DatabaseDamageTechnique weapon = StringToDBDt(mConfig.Read<std::string>("weapon", ""));
    // The damage reads its numbers once the database is read; a bad one is refused before.
    CheckDamageSettings(weapon, mConfig);
    // Read only to have a bad value refused now; the seeding itself waits for DamageForExchange.
    ReadChaos(mConfig);
    return weapon;
}

DamagedDatabase MissingValuesTH::DamageForExchange(const Database& db,
                                                   DatabaseDamageTechnique weapon) const {
    // Seeding comes directly before the damage. A random draw between the two in only one command
    // of a pair would make it remove other values than its partner.
    const uint32_t chaos = SeedFromChaos(mConfig);
    // Guts is left out of the warning because it goes by `gutstargets` alone and removes the same
    // values under any seed.
    if (chaos == 0 && weapon != DatabaseDamageTechnique::Guts) {
        Logger::LogWarning("Without 'chaos' an export and its read-back damage different values");
    }
    return DamageDatabase(db, weapon, mConfig);
}

std::string MissingValuesTH::GetDatabaseName() const { return mConfig.Read<std::string>("dbname"); }

std::string MissingValuesTH::GetExportPath(const std::string& extension) const {
    // For a database named `abc`, the extension ".data" gives "abc-dmg.data" in the working
    // directory.
    return Zaro::sWorkingDir + GetDatabaseName() + "-dmg" + extension;
}

ValueChoice MissingValuesTH::ReadValueChoice() const {
    return mConfig.Read<bool>("guess", true) ? ValueChoice::Draw : ValueChoice::MostProbable;
}

}  // namespace kav
