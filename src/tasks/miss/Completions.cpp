#include "tasks/miss/Completions.h"

#include <cmath>
#include <limits>

#include "qtils/RandomUtils.h"

namespace kav {
namespace {

bool RecursiveDeterminePosEstimates(const Columns& columns, std::span<const size_t> missing,
                                    Completion& values,
                                    const std::function<bool(const Completion&)>& visit) {
    if (values.size() == missing.size()) return visit(values);
    for (const Item value : columns[missing[values.size()]]) {
        values.push_back(value);
        if (!RecursiveDeterminePosEstimates(columns, missing, values, visit)) return false;
        values.pop_back();
    }
    return true;
}

/// Visits the row's completions with the code length of the completed row.
template <class Visitor>
void ForEachTrial(const ItemSet& row, const Columns& columns, CodeTable& table, Visitor visit) {
    const ItemSetPtr trial = row.CloneLight();
    DeterminePosEstimates(columns, DetermineMissingColumns(row, columns),
                          [&](const Completion& completion) {
                              for (const Item value : completion) trial->AddItemToSet(value);
                              const double length = table.CalcTransactionCodeLength(*trial);
                              for (const Item value : completion) trial->RemoveItemFromSet(value);
                              return visit(completion, length);
                          });
}

/// Adds up the weights 2^-length. Beyond some thousand bits a double holds those as 0, so they are
/// scaled by the whole bits of the shortest length, which changes no proportion.
class WeightSum {
public:
    void Add(double length) {
        if (!std::isfinite(length)) return;
        if (length < mScale) {
            mSum *= std::exp2(std::floor(length) - mScale);
            mScale = std::floor(length);
        }
        mSum += WeightOf(length);
    }

    double GetSum() const { return mSum; }
    double WeightOf(double length) const { return std::exp2(mScale - length); }

private:
    double mScale = std::numeric_limits<double>::max();
    double mSum = 0;
};

}  // namespace

void DeterminePosEstimates(const Columns& columns, std::span<const size_t> missing,
                           const std::function<bool(const Completion&)>& visit) {
    Completion values;
    if (!missing.empty()) RecursiveDeterminePosEstimates(columns, missing, values, visit);
}

Completion FindShortestCompletion(const ItemSet& row, const Columns& columns, CodeTable& table) {
    Completion best;
    double bestLength = 0;
    ForEachTrial(row, columns, table, [&](const Completion& completion, double length) {
        if (best.empty() || IsSmaller(length, bestLength)) {
            best = completion;
            bestLength = length;
        }
        return true;
    });
    return best;
}

// Two passes, one for the sum and one for the winner, in place of a weight kept per completion.
Completion DrawCompletion(const ItemSet& row, const Columns& columns, CodeTable& table) {
    WeightSum weights;
    ForEachTrial(row, columns, table, [&](const Completion&, double length) {
        weights.Add(length);
        return true;
    });

    double rest = RandomUtils::UniformDouble(weights.GetSum());
    Completion drawn;
    ForEachTrial(row, columns, table, [&](const Completion& completion, double length) {
        rest -= weights.WeightOf(length);
        const bool wins = rest <= 0;
        // The first one stands in case rounding leaves no winner.
        if (wins || drawn.empty()) drawn = completion;
        return !wins;
    });
    return drawn;
}

std::unique_ptr<Database> CompleteDatabase(const Database& db,
                                           std::span<const Completion> completions) {
    std::unique_ptr<Database> completed = db.Clone();
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        for (const Item value : completions[row]) completed->EditRow(row).AddItemToSet(value);
    }
    completed->CountAlphabet();
    completed->ComputeStdLengths();
    completed->ComputeEssentials();
    return completed;
}

}  // namespace kav
