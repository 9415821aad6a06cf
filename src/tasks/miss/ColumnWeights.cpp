/*
 * Gives each class random column weights and draws the value of a row to be hit by them. The
 * weights are fixed at construction; a row's class then selects the set that both `CanHit` and
 * `DrawValue` use, so the first can vouch for the second.
 */
#include "tasks/miss/ColumnWeights.h"

#include <algorithm>
#include <numeric>

#include "qtils/RandomUtils.h"

namespace kav {
namespace {

Distribution DrawWeights(size_t numColumns, size_t classColumn) {
    Distribution weights(numColumns);
    for (size_t column = 0; column < numColumns; ++column) {
        // The class column keeps its initial weight of 0.
        if (column != classColumn) weights[column] = RandomUtils::UniformDouble(1.0);
    }
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    // With the class column as the sole column the sum is 0, and scaling would turn the weights
    // into NaN.
    if (sum == 0) return weights;
    for (double& weight : weights) weight *= 1 / sum;
    return weights;
}

}  // namespace

ColumnWeights::ColumnWeights(const Database& db)
    : mColumns(ColumnsOf(db)), mClasses(db.GetClassDefinition()) {
    if (mClasses.empty()) {
        throw Failure("Damage that depends on the class requires a class definition.");
    }
    const auto classColumn = std::ranges::find_if(mColumns, [&](const Column& column) {
        return std::ranges::binary_search(column, mClasses.front());
    });
    while (mWeights.size() < mClasses.size()) {
        // If no column holds the first class, the index equals the number of columns and none is
        // left out.
        mWeights.push_back(DrawWeights(mColumns.size(), classColumn - mColumns.begin()));
    }
}

bool ColumnWeights::CanHit(const ItemSet& row) const {
    const Distribution& weights = GetWeightsFor(row);
    for (size_t column = 0; column < mColumns.size(); ++column) {
        if (weights[column] > 0 && ValueIn(row, mColumns[column])) return true;
    }
    return false;
}

Item ColumnWeights::DrawValue(const ItemSet& row, IfNoColumn ifNoColumn) const {
    const Distribution& weights = GetWeightsFor(row);
    // Ends only if some weighted column has a value in this row, hence the need for `CanHit`.
    while (true) {
        const std::optional<size_t> column = DrawFrom(weights);
        if (!column && ifNoColumn == IfNoColumn::DrawAgain) continue;
        if (const auto value = ValueIn(row, mColumns[column.value_or(0)])) return *value;
    }
}

const Distribution& ColumnWeights::GetWeightsFor(const ItemSet& row) const {
    for (size_t index = 0; index < mClasses.size(); ++index) {
        // The first class in definition order wins if a row holds several.
        if (row.IsItemInSet(mClasses[index])) return mWeights[index];
    }
    return mWeights.front();
}

}  // namespace kav
