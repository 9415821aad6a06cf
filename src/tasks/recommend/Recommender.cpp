/*
 * Recommends to each row an item set that adds something to it. The candidates are drawn from the
 * table's elements, the single items or both, and one is chosen by encoded length, by chance or by
 * usage. Lengths come from the borrowed code table, which has to be finished before the pass
 * begins. The constructor keeps just the lists that the chosen possibility calls for, so the
 * search for candidates can run over both without asking which apply.
 */
#include "tasks/recommend/Recommender.h"

#include <algorithm>

#include "qtils/Format.h"
#include "qtils/RandomUtils.h"
#include "qtils/Word.h"

namespace kav {
namespace {

using Technique = RecommendationTechnique;
using Possibility = RecommendationPossibility;

constexpr Word<Technique> kTechniques[] = {
    {"minEncSz", Technique::MinEncSize},
    {"encSz", Technique::MinEncSize},
    {"rndEncSz", Technique::WeightedEncSize},
    {"weightedEncSz", Technique::WeightedEncSize},
    {"random", Technique::Random},
    {"rnd", Technique::Random},
    {"mostFrequentItem", Technique::MostFrequentItem},
    {"mfi", Technique::MostFrequentItem},
};

constexpr Word<Possibility> kPossibilities[] = {
    {"abItem", Possibility::AbItem},
    {"ctElemOverlap", Possibility::CtElemOverlap},
    {"ctSetOverlap", Possibility::CtSetOverlap},
    {"ctSet", Possibility::CtSet},
    {"ctElem", Possibility::CtElem},
};

bool OffersSingletons(Possibility possibility) {
    return possibility != Possibility::CtSetOverlap && possibility != Possibility::CtSet;
}

// The demand concerns the table's elements alone; a single item that is new to the row can never
// overlap with it.
bool RequiresOverlap(Possibility possibility) {
    return possibility == Possibility::CtElemOverlap || possibility == Possibility::CtSetOverlap;
}

ItemSetPtr ChooseRandom(const ItemSetList& candidates, bool allowEmpty) {
    // The extra number stands for "nothing": with three candidates and `allowEmpty`, a choice of 3
    // lies past the list and gives null.
    const auto numChoices = static_cast<uint32_t>(candidates.size() + (allowEmpty ? 1 : 0));
    const uint32_t choice = RandomUtils::UniformUint32(numChoices);
    return choice < candidates.size() ? candidates[choice] : nullptr;
}

ItemSetPtr ChooseMostUsed(const ItemSetList& candidates) {
    // The list must not be empty, or the end iterator would be dereferenced. `max_element` returns
    // the first of equals, so the earlier candidate wins a tie.
    const ItemSetPtr& best =
        *std::ranges::max_element(candidates, {}, [](const auto& set) { return set->usageCount; });
    // A best usage of 0 means that no candidate was ever used. Nothing is recommended then,
    // whatever `allowEmpty` says.
    return best->usageCount > 0 ? best : nullptr;
}

Failure Unavailable(std::string_view word) {
    return Failure("snot yet.",
                   Format("stylee = %s; rndEncSz and weightedEncSz are not available", word));
}

std::vector<Item> DetermineRecommendedItems(const ItemSet& row, const ItemSet& candidate) {
    // Values that the row already has are taken out: for a row {2, 3} and a candidate {1, 2, 5},
    // this leaves 1 and 5.
    return candidate.Remainder(row)->GetValues();
}

}  // namespace

Technique StringToRt(std::string_view word) {
    const Technique technique = RequireWord(
        kTechniques, word, "stylee", "RecommendTH::StringToRt - Unknown RecommendationTechnique: ");
    // A known word, but no choice is built for it: a run with it is refused at once.
    if (technique == Technique::WeightedEncSize) throw Unavailable(word);
    return technique;
}

Possibility StringToRp(std::string_view word) {
    return RequireWord(kPossibilities, word, "consider",
                       "RecommendTH::StringToRp - Unknown RecommendationPossibility: ");
}

Recommender::Recommender(CodeTable& table, const ItemSetList& singletons,
                         const RecommendationOptions& options)
    : mTable(table), mOptions(options) {
    // A list that is not on offer stays empty, and its loop in `DeterminePossibleRecommendations`
    // then adds nothing.
    if (options.possibility != Possibility::AbItem) mElements = table.GetItemSetList();
    if (OffersSingletons(options.possibility)) mSingletons = singletons;
}

std::vector<Recommendation> Recommender::OokDatNog(const Database& db) const {
    std::vector<Recommendation> recommendations;
    for (const ItemSetPtr& row : db.GetRows()) recommendations.push_back(Recommend(*row));
    return recommendations;
}

ItemSetList Recommender::DeterminePossibleRecommendations(const ItemSet& row) const {
    const bool requiresOverlap = RequiresOverlap(mOptions.possibility);
    // The elements go in before the single items, and this order decides ties in the choices by
    // length and by usage.
    ItemSetList candidates;
    for (const ItemSetPtr& element : mElements) {
        if (requiresOverlap && !row.Intersects(*element)) continue;
        // Asks whether the element lies within the row, as it would then add nothing. For a row
        // {1, 2, 3}, {2, 3} is dropped and {3, 4} is kept, while {5, 6} is kept only if no overlap
        // is required.
        if (!row.IsSubset(*element)) candidates.push_back(element);
    }
    for (const ItemSetPtr& singleton : mSingletons) {
        if (!row.IsSubset(*singleton)) candidates.push_back(singleton);
    }
    return candidates;
}

Recommendation Recommender::Recommend(const ItemSet& row) const {
    Recommendation result;
    result.rowLength = mTable.CalcTransactionCodeLength(row);
    result.candidate = Choose(row, result.rowLength, DeterminePossibleRecommendations(row));
    if (result.candidate) {
        result.items = DetermineRecommendedItems(row, *result.candidate);
        // Computed here for every technique, since `Choose` hands back the candidate without its
        // length.
        result.augmentedLength = DetermineAugmentedEncodedSize(row, *result.candidate);
    }
    return result;
}

ItemSetPtr Recommender::Choose(const ItemSet& row, double rowLength,
                               const ItemSetList& candidates) const {
    // The choices below rely on at least one candidate. A row that already holds everything on
    // offer ends here, even when `allowEmpty` is false.
    if (candidates.empty()) return nullptr;
    switch (mOptions.technique) {
        case Technique::MinEncSize: return ChooseShortest(row, rowLength, candidates);
        case Technique::Random: return ChooseRandom(candidates, mOptions.allowEmpty);
        case Technique::MostFrequentItem: return ChooseMostUsed(candidates);
        // `StringToRt` refuses this technique, but options can also be filled in directly, and
        // such a run fails below.
        case Technique::WeightedEncSize: break;
    }
    throw Unavailable(TextOf(kTechniques, mOptions.technique));
}

ItemSetPtr Recommender::ChooseShortest(const ItemSet& row, double rowLength,
                                       const ItemSetList& candidates) const {
    const std::vector<double> lengths = DetermineAugmentedEncodedSizes(row, candidates);
    // On a tie the earlier candidate stays, because `min_element` moves on only for a smaller
    // length.
    const auto shortest = std::ranges::min_element(lengths, IsSmaller);
    // "Nothing" wins only if the bare row is shorter. For a row of 10 bits, a best union of 12
    // bits gives no recommendation, while one of 9 is accepted. Without `allowEmpty` the union of
    // 12 is taken too.
    if (mOptions.allowEmpty && IsSmaller(rowLength, *shortest)) return nullptr;
    // Lengths and candidates share their order, so the position of the shortest length is that of
    // its candidate.
    return candidates[shortest - lengths.begin()];
}

double Recommender::DetermineAugmentedEncodedSize(const ItemSet& row,
                                                  const ItemSet& candidate) const {
    // The union holds shared items once: a row {1, 2} with a candidate {2, 3} is encoded as {1, 2,
    // 3}.
    return mTable.CalcTransactionCodeLength(*row.Union(candidate));
}

std::vector<double> Recommender::DetermineAugmentedEncodedSizes(
    const ItemSet& row, const ItemSetList& candidates) const {
    std::vector<double> lengths;
    lengths.reserve(candidates.size());
    for (const ItemSetPtr& candidate : candidates) {
        lengths.push_back(DetermineAugmentedEncodedSize(row, *candidate));
    }
    return lengths;
}

}  // namespace kav
