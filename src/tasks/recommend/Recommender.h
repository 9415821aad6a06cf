#pragma once

#include <string_view>
#include <vector>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "zaro/db/Database.h"

namespace kav {

/// How one of a row's candidates is chosen.
enum class RecommendationTechnique {
    MinEncSize = 0,        ///< The one whose union with the row is encoded shortest.
    WeightedEncSize = 1,   ///< Not available.
    Random = 2,            ///< Any.
    MostFrequentItem = 3,  ///< The one with the largest usage.
};

/// Which item sets are candidates. None that the row holds entirely ever is.
enum class RecommendationPossibility {
    AbItem = 0,         ///< Single items.
    CtElemOverlap = 1,  ///< The table's elements that share an item with the row, and single items.
    CtSetOverlap = 2,   ///< The table's elements that share an item with the row.
    CtSet = 3,          ///< The table's elements.
    CtElem = 4,         ///< The table's elements, and single items.
};

/// The words of the keys `stylee` and `consider`; an unknown one is a failure, and so is one of
/// `stylee` that names a technique that is not available.
RecommendationTechnique StringToRt(std::string_view word);
RecommendationPossibility StringToRp(std::string_view word);

/// What a `Recommender` offers a row, and how it picks one.
struct RecommendationOptions {
    RecommendationTechnique technique = RecommendationTechnique::MinEncSize;
    RecommendationPossibility possibility = RecommendationPossibility::AbItem;
    bool allowEmpty = true;  ///< Whether "nothing" competes with the candidates.
};

/// What one row is recommended. Lengths are in bits.
struct Recommendation {
    double rowLength = 0;
    ItemSetPtr candidate;        ///< Null for no recommendation.
    std::vector<Item> items;     ///< Those of the candidate that are new to the row.
    double augmentedLength = 0;  ///< Of the row together with the candidate.
};

/// Recommends item sets by a finished code table, which it borrows.
class Recommender {
public:
    /// The single items on offer are `singletons`, whose usage is their count in the data.
    Recommender(CodeTable& table, const ItemSetList& singletons,
                const RecommendationOptions& options);

    /// The recommendation pass: one for every row, in order.
    std::vector<Recommendation> OokDatNog(const Database& db) const;

    ItemSetList DeterminePossibleRecommendations(const ItemSet& row) const;

private:
    Recommendation Recommend(const ItemSet& row) const;
    ItemSetPtr Choose(const ItemSet& row, double rowLength, const ItemSetList& candidates) const;
    ItemSetPtr ChooseShortest(const ItemSet& row, double rowLength,
                              const ItemSetList& candidates) const;

    double DetermineAugmentedEncodedSize(const ItemSet& row, const ItemSet& candidate) const;
    std::vector<double> DetermineAugmentedEncodedSizes(const ItemSet& row,
                                                       const ItemSetList& candidates) const;

    CodeTable& mTable;
    RecommendationOptions mOptions;
    ItemSetList mElements;    ///< Empty when they are no candidates.
    ItemSetList mSingletons;  ///< Likewise.
};

}  // namespace kav
