#pragma once

#include <cstdint>
#include <memory>

#include "tasks/TaskHandler.h"
#include "tasks/recommend/RecommendationReport.h"

namespace kav {

enum class RecommendableDatabaseDamageTechnique { Snipe = 1, None = 5 };

/// Task class "recommend": takes an item from every row, or none, and recommends items by how well
/// a code table encodes the row with them.
class RecommendTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;

private:
    /// The command "recommend".
    void AndersNogIets();
    void ReadTechniques();
    void RunOnWhole(Database& db) const;
    void CrossValidate(Database& db, uint32_t numFolds, uint32_t chaos) const;

    std::unique_ptr<CodeTable> ProvideIntactTable(Database& db) const;
    void RecommendAndReport(const DamagedDatabase& damaged, CodeTable& table,
                            RecommendationReport& report) const;

    RecommendableDatabaseDamageTechnique mWeapon = RecommendableDatabaseDamageTechnique::None;
    RecommendationOptions mOptions;
    bool mIntactFirst = false;      ///< Without folds: the table is made before the damage.
    bool mAddsOneToUsages = false;  ///< `lpcOffset`.
    ItemSetList mSingletons;        ///< With their counts in the intact database.
};

}  // namespace kav
