#pragma once

#include <vector>

#include "tasks/miss/Columns.h"
#include "tasks/miss/Distribution.h"

namespace kav {

/// What to make of a draw that rounding has carried past the last column.
enum class IfNoColumn { TakeFirst, DrawAgain };

/// Damage that depends on the class: per class, the chance of each column to be hit. The column of
/// the classes themselves has none.
class ColumnWeights {
public:
    /// Draws the weights. The database needs columns and classes.
    explicit ColumnWeights(const Database& db);

    /// Whether the row has a value in a column with a chance.
    bool CanHit(const ItemSet& row) const;

    /// Draws columns until the row has a value in one, and returns that value. Needs `CanHit`.
    Item DrawValue(const ItemSet& row, IfNoColumn ifNoColumn) const;

private:
    /// A row without a class goes with the first.
    const Distribution& GetWeightsFor(const ItemSet& row) const;

    Columns mColumns;
    std::vector<Item> mClasses;
    std::vector<Distribution> mWeights;  ///< Per class.
};

}  // namespace kav
