#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tasks/miss/Damage.h"
#include "tasks/miss/Estimation.h"
#include "tasks/miss/ScoreSheet.h"

namespace kav {

/// Damages a database over and over, has every method estimate what is missing, and keeps the
/// scores. It borrows the configuration.
class MissExperiment {
public:
    /// Reads the settings.
    explicit MissExperiment(const Config& config);

    /// The random numbers must have been seeded.
    const ScoreSheet& Run(Database& db);

private:
    void RunOnWhole(const Database& db);
    void RunOnFold(const Database& fold, Database& training);
    void ScoreMethods(const Database& intact, const DamagedDatabase& damaged, CodeTable* table);

    const Config& mConfig;
    uint32_t mNumFolds;
    DatabaseDamageTechnique mWeapon;
    std::vector<EstimationTechnique> mMethods;
    ScoreSheet mScores;
    uint32_t mNumRepetitions;
    std::string mReferenceName;  ///< The collection whose supports are watched.
    bool mCompressesFirst;       ///< Without folds: whether the damaged data get a table.
    bool mAddsOneToUsages;       ///< With folds: `lpcOffset`.
};

}  // namespace kav
