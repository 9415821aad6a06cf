/*
 * Gathers the figures of the estimation methods, one `Add` per method and run, and writes out
 * their means. A method is known by its position in the list given to the constructor, and its
 * shares lie parallel to `mTolerances`. Accuracy is shown as a percentage, the shares as
 * fractions.
 */
#include "tasks/miss/ScoreSheet.h"

#include <utility>

namespace kav {

void ScoreSheet::Mean::Add(std::optional<double> figure) {
    // A missing figure leaves sum and count alone, so 0.5, nothing and 0.7 average to 0.6.
    if (!figure) return;
    mSum += *figure;
    ++mCount;
}

ScoreSheet::ScoreSheet(const std::vector<std::string>& methods, std::vector<uint32_t> tolerances,
                       uint32_t numFolds)
    : mTolerances(std::move(tolerances)), mNumFolds(numFolds) {
    for (const std::string& method : methods) {
        // The size is taken from the member, because `tolerances` has been moved from.
        mScores.push_back({method, Mean(), std::vector<Mean>(mTolerances.size())});
    }
}

void ScoreSheet::Add(size_t method, std::optional<double> accuracy,
                     const SupportDeviations& deviations) {
    MethodScores& scores = mScores[method];
    scores.accuracy.Add(accuracy);
    // A single run tolerates a deviation of exactly eps; cross-validation does not.
    const uint64_t slack = mNumFolds == 1 ? 1 : 0;
    for (size_t index = 0; index < mTolerances.size(); ++index) {
        // `ShareFrom` includes its limit: for a tolerance of 10, a single run counts deviations
        // from 11 on, cross-validation from 10 on.
        scores.shares[index].Add(deviations.ShareFrom(mTolerances[index] + slack));
    }
}

void ScoreSheet::PrintScores() const {
    for (const MethodScores& scores : mScores) {
        Print("%d-CV MVE-Accuracy: %.2f (e,d)", mNumFolds, scores.accuracy.Get() * 100);
        for (size_t index = 0; index < mTolerances.size(); ++index) {
            Print(" (%d,%.2f)", mTolerances[index], scores.shares[index].Get());
        }
        Print(" (%s)\n", scores.method);
    }
}

void ScoreSheet::WriteScores(FileWriter& file) const {
    // The leading tab leaves the first cell empty, above the tolerances of the lines that follow.
    for (const MethodScores& scores : mScores) file.Print("\t%.2f", scores.accuracy.Get() * 100);
    file.Write("\n");
    for (size_t index = 0; index < mTolerances.size(); ++index) {
        file.Print("%d", mTolerances[index]);
        for (const MethodScores& scores : mScores) file.Print("\t%.3f", scores.shares[index].Get());
        file.Write("\n");
    }
}

}  // namespace kav
