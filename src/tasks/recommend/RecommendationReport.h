#pragma once

#include <cstdint>
#include <span>

#include "tasks/recommend/Recommender.h"
#include "tasks/recovery/DamagedDatabase.h"

namespace kav {

/// Prints what each row was recommended, and counts the removed values that this brings back.
class RecommendationReport {
public:
    /// Whether an item set is followed by its usage, and a row by its bin count.
    enum class Style { Plain, WithUsage };

    explicit RecommendationReport(Style style) : mStyle(style) {}

    void PrintRows(const DamagedDatabase& damaged, std::span<const Recommendation> recommendations);
    /// Over all rows printed so far.
    void PrintTotals() const;

private:
    void PrintRow(uint32_t number, const ItemSet& row, const Recommendation& recommendation) const;
    void Count(std::span<const Item> removed, const Recommendation& recommendation);

    Style mStyle;
    uint64_t mNumCorrect = 0;
    uint64_t mNumRecommendedRows = 0;
    uint64_t mNumMissing = 0;
};

}  // namespace kav
