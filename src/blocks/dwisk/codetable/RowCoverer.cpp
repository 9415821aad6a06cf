/*
 * Covers a row with the elements of a list, either in list order or by largest gain, and reports
 * the positions used and the items left over. `Walk` picks the cover set's type and the kind of
 * walk once per row, then hands the walk to an action. `Cover` simply finishes it, while `Fork`
 * first reaches the step where one element is chosen and then finishes twice, with and without
 * that element. A walk only refers to the cover set, so its progress stays in the mask, and the
 * results live in members that later calls reuse.
 */
#include "blocks/dwisk/codetable/RowCoverer.h"

#include "zaro/itemstructs/CoverSetForms.h"

namespace kav {
namespace {

// A walk has three steps. `Reach` covers up to the moment at which an element is chosen and says
// whether that moment comes; `Take` covers with that element; `Finish` covers with all others.

template <ItemSetType T, bool kOverlap>
struct OrderedWalk {
    CoverSetOf<T>& cover;
    std::span<const ItemSetPtr> elements;
    // The first position not yet decided; `Finish` goes on from here.
    size_t next;

    bool Fits(size_t position) const {
        const ItemSet& element = *elements[position];
        return kOverlap ? cover.CanCoverWithOverlap(element) : cover.CanCover(element);
    }

    RowCodes::Use Take(size_t position) {
        const ItemSet& element = *elements[position];
        kOverlap ? cover.CoverWithOverlap(element) : cover.Cover(element);
        return {static_cast<uint32_t>(position), 0};
    }

    // Covering only takes items away, so an element that no longer fits never fits again, and the
    // walk can stop early. Without overlap, in row {1,2,3} with elements {1,2} and {2,3}, taking
    // the first uses up item 2, so position 1 is not reached.
    bool Reach(size_t position) {
        if (!Fits(position)) return false;
        for (size_t i = next; i < position; ++i) {
            if (!Fits(i)) continue;
            // This use is not recorded, because it belongs to both endings and a fork reports only
            // what differs.
            Take(i);
            if (!Fits(position)) return false;
        }
        next = position + 1;
        return true;
    }

    void Finish(size_t skipped, std::vector<RowCodes::Use>& uses) {
        for (size_t i = next; i < elements.size(); ++i) {
            if (Fits(i) && i != skipped) uses.push_back(Take(i));
        }
    }
};

template <ItemSetType T>
struct GreedyWalk {
    CoverSetOf<T>& cover;
    std::span<const ItemSetPtr> elements;
    std::span<const uint32_t> contenders;  ///< The elements that lie in the row.
    bool overlap;

    uint32_t Score(size_t position) const {
        const ItemSet& element = *elements[position];
        return overlap ? cover.NumCoverWithOverlap(element) : cover.NumCover(element);
    }

    // Contenders ascend and only a strictly higher score wins, so scores of 2, 3 and 3 give the
    // second one. A result with `numItems` 0 means that nothing more can be covered.
    RowCodes::Use Best(size_t skipped) const {
        RowCodes::Use best{};
        for (const uint32_t position : contenders) {
            const uint32_t score = position == skipped ? 0 : Score(position);
            if (score > best.numItems) best = {position, score};
        }
        return best;
    }

    RowCodes::Use Take(size_t position) {
        // The score has to be read before the element is covered, since afterwards its items are
        // no longer new.
        const RowCodes::Use use{static_cast<uint32_t>(position), Score(position)};
        cover.CoverWithOverlap(*elements[position]);
        return use;
    }

    // The wanted element competes like the others, and true is returned while it is chosen but not
    // yet taken. The loop ends because each element taken covers at least one new item.
    bool Reach(size_t position) {
        while (true) {
            const RowCodes::Use best = Best(RowCoverer::kSkipNone);
            if (best.numItems == 0) return false;
            if (best.position == position) return true;
            Take(best.position);
        }
    }

    void Finish(size_t skipped, std::vector<RowCodes::Use>& uses) {
        for (auto best = Best(skipped); best.numItems > 0; best = Best(skipped)) {
            uses.push_back(Take(best.position));
        }
    }
};

// Appends to `codes.elements` without clearing it, so that `Fork` can put the chosen element in
// front. The items are listed last, when the mask holds only what no element covered.
template <class Walk>
void Complete(Walk& walk, size_t skipped, RowCodes& codes) {
    walk.Finish(skipped, codes.elements);
    ListItems(walk.cover.GetMask(), codes.items);
}

}  // namespace

RowCoverer::RowCoverer(ItemSetType type, CoverRule rule)
    : mType(type), mRule(rule), mCoverSet(CoverSet::Create(type)) {}

/// Chooses the representation and the rule once for the row, and acts on that walk.
template <class Action>
auto RowCoverer::Walk(CoverSet& cover, const ItemSetList& elements, size_t numPassed,
                      Action action) {
    return VisitType(mType, [&]<ItemSetType T>(TypeTag<T>) {
        auto& typed = static_cast<CoverSetOf<T>&>(cover);
        if (mRule.greedy) {
            // The filter has to see the row before anything is covered, or elements that lie in it
            // would be lost. A greedy walk therefore ignores `numPassed`.
            mContenders.clear();
            for (uint32_t i = 0; i < elements.size(); ++i) {
                if (typed.CanCover(*elements[i])) mContenders.push_back(i);
            }
            return action(GreedyWalk<T>{typed, elements, mContenders, mRule.overlap});
        }
        if (mRule.overlap) return action(OrderedWalk<T, true>{typed, elements, numPassed});
        return action(OrderedWalk<T, false>{typed, elements, numPassed});
    });
}

CoverSet& RowCoverer::Start(const ItemSet& row) {
    // `Walk` casts the cover set to the form for `mType`, so a row of another type must not get
    // in.
    if (row.GetType() != mType) {
        throw Failure("Wrong ItemSetType.", "the row and the code table differ in datatype");
    }
    mCoverSet->InitSet(row);
    return *mCoverSet;
}

const RowCodes& RowCoverer::Cover(const ItemSet& row, const ItemSetList& elements, size_t skipped) {
    mCodes.elements.clear();
    Walk(Start(row), elements, 0, [&](auto walk) { Complete(walk, skipped, mCodes); });
    return mCodes;
}

// With elements {1,2}, {3} and {1} and row {1,2,3}, an ordered fork at position 0 gives positions
// 0 and 1 with the element, and positions 1 and 2 plus item 2 without it. The caller's cover set
// is used up: it ends in the state without the element or, on null, where `Reach` stopped.
const CoverFork* RowCoverer::Fork(CoverSet& cover, const ItemSetList& elements, size_t numPassed,
                                  size_t position) {
    return Walk(cover, elements, numPassed, [&](auto walk) -> const CoverFork* {
        if (!walk.Reach(position)) return nullptr;
        // Saved after `Reach`, so both endings start from the same partly covered row.
        walk.cover.BackupMask();
        mFork.with.elements = {walk.Take(position)};
        Complete(walk, position, mFork.with);
        walk.cover.RestoreMask();
        mFork.without.elements.clear();
        // Passing `position` as skipped matters to a greedy walk, which would otherwise choose the
        // same element again.
        Complete(walk, position, mFork.without);
        return &mFork;
    });
}

}  // namespace kav
