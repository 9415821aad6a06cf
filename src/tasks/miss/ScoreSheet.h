#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qtils/FileWriter.h"
#include "tasks/miss/SupportDeviations.h"

namespace kav {

/// The scores of the estimation methods, averaged over repetitions and folds: per method the
/// accuracy, and per tolerance (eps) the share of the item sets whose support is off by more.
class ScoreSheet {
public:
    ScoreSheet(const std::vector<std::string>& methods, std::vector<uint32_t> tolerances,
               uint32_t numFolds);

    void Add(size_t method, std::optional<double> accuracy, const SupportDeviations& deviations);

    /// A line per method.
    void PrintScores() const;
    /// A column per method.
    void WriteScores(FileWriter& file) const;

private:
    /// A run without a figure (no value removed, no item set) is left out. The mean of none is 0.
    class Mean {
    public:
        void Add(std::optional<double> figure);
        double Get() const { return mCount == 0 ? 0 : mSum * (1.0 / static_cast<double>(mCount)); }

    private:
        double mSum = 0;
        uint64_t mCount = 0;
    };

    struct MethodScores {
        std::string method;
        Mean accuracy;
        std::vector<Mean> shares;  ///< Per tolerance.
    };

    std::vector<MethodScores> mScores;
    std::vector<uint32_t> mTolerances;
    uint32_t mNumFolds;
};

}  // namespace kav
