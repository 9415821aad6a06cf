#pragma once

#include <memory>
#include <vector>

#include "zaro/itemstructs/CoverSet.h"

namespace kav {

/// How the elements cover a row. Without options each is used, in its turn, when all of its items
/// are still uncovered.
struct CoverRule {
    bool overlap = false;  ///< An element of the row is used when any of its items is uncovered.
    bool greedy = false;   ///< The one that covers most goes first; the order only breaks ties.
};

/// The codes that cover a row, or the last part of one.
struct RowCodes {
    struct Use {
        uint32_t position;  ///< Of the element, in the table.
        uint32_t numItems;  ///< The items it newly covered; only a greedy cover counts them.
    };

    std::vector<Use> elements;
    std::vector<Item> items;  ///< Those left to their singleton codes, ascending.
};

/// The two ways in which the cover of a row ends, from the step at which one element is chosen.
struct CoverFork {
    RowCodes with;
    RowCodes without;
};

/// Covers one row at a time by one rule, and counts nothing. What it hands out is valid until the
/// next call.
class RowCoverer {
public:
    static constexpr size_t kSkipNone = ~size_t{0};

    explicit RowCoverer(ItemSetType type, CoverRule rule = {});

    /// Covers the whole row, as if the element at `skipped` were not there.
    const RowCodes& Cover(const ItemSet& row, const ItemSetList& elements,
                          size_t skipped = kSkipNone);
    /// The part of that row that no element covered.
    const CoverSet& GetRest() const { return *mCoverSet; }

    /// The coverer's own cover set, turned to the row.
    CoverSet& Start(const ItemSet& row);
    /// Goes on with a cover that has passed the first `numPassed` elements. Null when it does not
    /// use the element at `position`.
    const CoverFork* Fork(CoverSet& cover, const ItemSetList& elements, size_t numPassed,
                          size_t position);

private:
    template <class Action>
    auto Walk(CoverSet& cover, const ItemSetList& elements, size_t numPassed, Action action);

    ItemSetType mType;
    CoverRule mRule;
    std::unique_ptr<CoverSet> mCoverSet;
    std::vector<uint32_t> mContenders;
    RowCodes mCodes;
    CoverFork mFork;
};

}  // namespace kav
