/*
 * Copies a database and takes values out of the copy by one of five techniques. DamageDatabase
 * picks the function for the technique; that function reads its settings first, then builds a
 * DamagedDatabase from the intact data and removes values from it. The two uniform techniques
 * leave the choice of value to DamagedDatabase, the two weighted ones ask ColumnWeights, and guts
 * draws nothing at random. The other four use the shared random generator, so it must be seeded
 * beforehand for a repeatable result.
 */
#include "tasks/miss/Damage.h"

#include <algorithm>

#include "qtils/Format.h"
#include "qtils/RandomUtils.h"
#include "qtils/Word.h"
#include "tasks/miss/ColumnWeights.h"
#include "tasks/miss/ListSetting.h"

namespace kav {
namespace {

constexpr Word<DatabaseDamageTechnique> kWeapons[] = {
    {"shotgun", DatabaseDamageTechnique::Shotgun},
    {"snipe", DatabaseDamageTechnique::Snipe},
    {"guts", DatabaseDamageTechnique::Guts},
    {"depshotgun", DatabaseDamageTechnique::DepShotgun},
    {"depsnipe", DatabaseDamageTechnique::DepSnipe},
};

uint32_t ReadNumShots(const Config& config) { return config.Read<uint32_t>("numshots", 1); }

// The limit itself is allowed: with 5 columns, numshots = 5 passes and 6 throws with the caller's
// message. It needs the database, so CheckDamageSettings cannot apply it.
uint32_t ReadNumShotsWithinColumns(const Config& config, const Database& db,
                                   const std::string& failure) {
    const uint32_t numShots = ReadNumShots(config);
    const size_t numColumns = db.GetColumnDefinition().size();
    if (numShots > numColumns) {
        throw Failure(failure, Format("numshots = %u; columns: %d", numShots, numColumns));
    }
    return numShots;
}

uint32_t ReadNumSniperShots(const Config& config, const Database& db) {
    return ReadNumShotsWithinColumns(config, db, "removing more than 100% data is impossible");
}

DamagedDatabase ShotgunDB(const Database& db, const Config& config) {
    // Held in 64 bits so that the product with the number of rows does not wrap: 10 shots on 500
    // million rows make 5 billion.
    const uint64_t numShots =
        ReadNumShotsWithinColumns(config, db, "cannot create more damage than there are columns");
    DamagedDatabase damaged(db);
    // Rows are drawn with replacement: numshots = 1 on 100 rows fires 100 shots, which may hit one
    // row twice and another not at all.
    for (uint64_t shot = 0; shot < numShots * db.GetNumRows(); ++shot) {
        damaged.RemoveRandomValue(RandomUtils::UniformUint32(db.GetNumRows()));
    }
    return damaged;
}

DamagedDatabase SnipeDB(const Database& db, const Config& config) {
    const uint32_t numShots = ReadNumSniperShots(config, db);
    DamagedDatabase damaged(db);
    // Each shot passes over the whole database before the next begins. Finishing row by row
    // instead would reorder the random draws.
    for (uint32_t shot = 0; shot < numShots; ++shot) damaged.RemoveRandomValueOfEachRow();
    return damaged;
}

DamagedDatabase GutsDB(const Database& db, const Config& config) {
    const std::vector<Item> targets = ReadList<Item>(config, "gutstargets");
    DamagedDatabase damaged(db);
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        // At most one value goes per row, even where the row holds several targets; a row with
        // none stays whole.
        if (const auto target = ValueIn(db.GetRow(row), targets)) damaged.Remove(row, *target);
    }
    return damaged;
}

DamagedDatabase DepShotgunDB(const Database& db, const Config& config) {
    const uint64_t numShots = ReadNumShots(config);
    // Built from the intact data, so the chances do not shift while values are being removed.
    const ColumnWeights weights(db);
    DamagedDatabase damaged(db);
    // Nothing limits the shots, so they stop when there is nothing left to hit.
    auto numTargets = std::ranges::count_if(
        db.GetRows(), [&](const ItemSetPtr& row) { return weights.CanHit(*row); });
    for (uint64_t shot = 0; shot < numShots * db.GetNumRows() && numTargets > 0; ++shot) {
        const uint32_t row = RandomUtils::UniformUint32(db.GetNumRows());
        // A shot at a row with no target left is used up all the same. Rows that had none from the
        // start always end here, so `numTargets` drops just once for each row counted above.
        if (!weights.CanHit(damaged.GetRow(row))) continue;
        damaged.Remove(row, weights.DrawValue(damaged.GetRow(row), IfNoColumn::TakeFirst));
        if (!weights.CanHit(damaged.GetRow(row))) --numTargets;
    }
    return damaged;
}

DamagedDatabase DepSnipeDB(const Database& db, const Config& config) {
    const uint32_t numShots = ReadNumSniperShots(config, db);
    const ColumnWeights weights(db);
    DamagedDatabase damaged(db);
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        // The row is looked at again before each shot, as the last one may have taken its only
        // target: with 2 targets and numshots = 3, it loses 2.
        for (uint32_t shot = 0; shot < numShots && weights.CanHit(damaged.GetRow(row)); ++shot) {
            damaged.Remove(row, weights.DrawValue(damaged.GetRow(row), IfNoColumn::DrawAgain));
        }
    }
    return damaged;
}

}  // namespace

DatabaseDamageTechnique StringToDBDt(std::string_view word) {
    return RequireWord(kWeapons, word, "weapon",
                       "MissingValuesTH::StringToDBDt - Unknown DatabaseDamageTechnique: ");
}

// The values read are dropped; the calls are made for the exceptions they raise.
void CheckDamageSettings(DatabaseDamageTechnique technique, const Config& config) {
    if (technique == DatabaseDamageTechnique::Guts) {
        ReadList<Item>(config, "gutstargets");
    } else {
        ReadNumShots(config);
    }
}

DamagedDatabase DamageDatabase(const Database& db, DatabaseDamageTechnique technique,
                               const Config& config) {
    switch (technique) {
        case DatabaseDamageTechnique::Shotgun: return ShotgunDB(db, config);
        case DatabaseDamageTechnique::Snipe: return SnipeDB(db, config);
        case DatabaseDamageTechnique::Guts: return GutsDB(db, config);
        case DatabaseDamageTechnique::DepShotgun: return DepShotgunDB(db, config);
        case DatabaseDamageTechnique::DepSnipe: return DepSnipeDB(db, config);
    }
    throw OperationFailure("MissingValueTH::DamageDatabase", "Unknown DatabaseDamageTechnique");
}

}  // namespace kav
