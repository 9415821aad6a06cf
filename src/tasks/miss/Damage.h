#pragma once

#include <string_view>

#include "qtils/Config.h"
#include "tasks/recovery/DamagedDatabase.h"

namespace kav {

enum class DatabaseDamageTechnique {
    Shotgun = 0,     ///< Random values from random rows, `numshots` per row on average.
    Snipe = 1,       ///< `numshots` random values from every row.
    Guts = 2,        ///< From every row the first of `gutstargets` that it holds.
    DepShotgun = 3,  ///< Shotgun, where every class has its own chances per column.
    DepSnipe = 4,    ///< Snipe, likewise.
};

DatabaseDamageTechnique StringToDBDt(std::string_view word);

/// Refuses what `DamageDatabase` would read for the technique and refuse, before any database is
/// read: `numshots`, or the `gutstargets` of guts.
void CheckDamageSettings(DatabaseDamageTechnique technique, const Config& config);

/// Damages a copy of a database that has columns; a row with nothing left to remove is skipped.
/// Reading an outside tool's answer back relies on the same seed giving the same damage, so the
/// order of the random draws must never change.
DamagedDatabase DamageDatabase(const Database& db, DatabaseDamageTechnique technique,
                               const Config& config);

}  // namespace kav
