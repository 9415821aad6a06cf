#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Config.h"
#include "tasks/recovery/DamagedDatabase.h"
#include "zaro/db/Database.h"

// The set-up that the experiments share which remove values and try to get them back.

namespace kav {

/// The seed that `chaos` sets for the random numbers of a task; 0, also when it is absent, asks
/// for a fresh one. Sample and split read it too.
uint32_t ReadChaos(const Config& config);

/// Seeds the random numbers from `chaos`, or from the clock when that is 0. Returns `chaos`.
uint32_t SeedFromChaos(const Config& config);

/// A number of folds or repetitions: 1 when the key is absent, and never 0.
uint32_t ReadNumRuns(const Config& config, std::string_view key);

/// Whether a stored collection of this name is none of this database: the name is a tag, and that
/// of another one.
bool NamesOtherDatabase(const std::string& iscName, const Database& db);

/// Whether `lpcOffset` is 1: then every usage of a table rises by one, so that every row has a
/// finite length. It takes 0 and 1 only.
bool ReadLaplaceOffset(const Config& config);

/// A code table of the rows that a damage left, and the copy of those rows that it borrows, which
/// therefore outlives it.
struct DamagedTable {
    std::unique_ptr<Database> database;
    std::unique_ptr<CodeTable> table;
};

/// Compresses a copy of the damaged rows that is counted anew, standard lengths and all. The
/// damaged copy keeps the counts of the intact data, and a table made on those would take every
/// value that is gone for a use of its item.
DamagedTable CompressDamaged(const DamagedDatabase& damaged, const Config& config);

/// Splits the database and visits every fold that has rows, with all the others as training data.
void ForEachFold(Database& db, uint32_t numFolds,
                 const std::function<void(const Database& fold, Database& training)>& visit);

}  // namespace kav
