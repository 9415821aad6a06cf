// What each set of a finished model is worth.

#include "blocks/verudoze/JointModel.h"
#include "zaro/db/Database.h"

namespace kav {

// Deletes the set on trial and puts it back, so the model ends as it began. No other change may be
// pending meanwhile.
double JointModel::CalcCostOfDeletion(uint32_t table, size_t position) {
    const double growth = Del(table, position);
    RollbackLastDel(table);
    return growth;
}

void JointModel::CalcImportanceOfItemSetsInAllCTs() {
    for (uint32_t table = 0; table < mTables.size(); ++table) {
        for (size_t position = 0; position < mTables[table].Size(); ++position) {
            // Each set is judged with all the others in place, so the values of two sets that can
            // replace each other do not add up to the loss of both.
            const double importance = CalcCostOfDeletion(table, position);
            mTables[table][position].importance = importance;
        }
    }
}

void JointModel::SortTables() {
    for (uint32_t table = 0; table < mTables.size(); ++table) {
        for (const auto& record : mTables[table].GetRecords()) {
            for (const uint32_t split : SplitsOf(table)) {
                // Supports have to be up to date before the sort, which uses their sum to break
                // ties. Importance ranks first, so it should be calculated before this call.
                GetCodeTable(split).GetDatabase().CalcSupport(*record->copies[split]);
            }
        }
        mTables[table].Sort(table);
    }
}

}  // namespace kav
