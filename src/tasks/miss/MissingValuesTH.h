#pragma once

#include <memory>
#include <string>

#include "tasks/TaskHandler.h"
#include "tasks/miss/Damage.h"
#include "tasks/miss/OutsideEstimation.h"

namespace kav {

/// Task class "miss": removes values from tabular data and scores how well they are estimated, by
/// our own methods or by an outside tool. An export and the reading back of its answer damage the
/// data each for itself, so both need the same `chaos`, `weapon` and shots.
class MissingValuesTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;

private:
    void Miss();
    void DamageForMatlab();
    void AccurForMatlab();
    void DamageForQel();
    void AccurFromQel();

    /// The database, which must have columns.
    std::unique_ptr<Database> ProvideTabularData() const;
    /// `weapon`, read before the database with the numbers of its damage and `chaos`, so that a bad
    /// value is refused before anything is read.
    DatabaseDamageTechnique ReadWeapon() const;
    DamagedDatabase DamageForExchange(const Database& db, DatabaseDamageTechnique weapon) const;
    /// `dbname`; the names of the results begin with it.
    std::string GetDatabaseName() const;
    std::string GetExportPath(const std::string& extension) const;
    ValueChoice ReadValueChoice() const;
};

}  // namespace kav
