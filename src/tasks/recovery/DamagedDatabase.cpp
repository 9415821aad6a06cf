/*
 * Takes values out of a cloned database and logs each one under its row, so that the rows and the
 * record change together.
 */
#include "tasks/recovery/DamagedDatabase.h"

#include "qtils/RandomUtils.h"

namespace kav {

DamagedDatabase::DamagedDatabase(const Database& intact)
    : mDatabase(intact.Clone()), mRemoved(intact.GetNumRows()) {}

void DamagedDatabase::Remove(uint32_t row, Item value) {
    mDatabase->EditRow(row).RemoveItemFromSet(value);
    mRemoved[row].push_back(value);
}

void DamagedDatabase::RemoveRandomValue(uint32_t row) {
    const std::vector<Item> values = GetRow(row).GetValues();
    // An empty row offers nothing to choose from, and its list of removed values stays as it was.
    if (!values.empty()) Remove(row, RandomUtils::UniformChoose(values));
}

void DamagedDatabase::RemoveRandomValueOfEachRow() {
    for (uint32_t row = 0; row < GetNumRows(); ++row) RemoveRandomValue(row);
}

}  // namespace kav
