/*
 * Keeps a set as a sorted array without doubles, so that two sets can be compared or combined in
 * one pass over both. The other set comes in as a `View`, to which the owning form converts
 * without copying items. Members of a class template are compiled only when used, so a `View` can
 * share this class although its span could not carry out the edits. The constructor and `Load`
 * take values as they come; unsorted ones need `Sort` and then `RemoveDoubles` before the other
 * operations hold.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Items as ascending 16-bit values; set operations are merges. Over a vector it owns its items,
/// over a span it is a `View`. The operations are described in ItemStore.h.
template <class Storage = std::vector<Item>>
class ValueArray {
public:
    using View = ValueArray<std::span<const Item>>;

    ValueArray() = default;
    explicit ValueArray(Storage values) : mValues(std::move(values)) {}
    operator View() const { return View(GetData()); }

    std::span<const Item> GetData() const { return mValues; }

    uint32_t Count() const { return static_cast<uint32_t>(mValues.size()); }
    bool IsEmpty() const { return mValues.empty(); }
    Item Last() const { return IsEmpty() ? kNoItem : mValues.back(); }
    bool Has(Item item) const { return std::ranges::binary_search(mValues, item); }

    template <class Visitor>
    void ForEach(Visitor visit) const {
        for (const Item item : mValues) visit(item);
    }

    bool Equals(View other) const { return std::ranges::equal(mValues, other.GetData()); }
    bool Intersects(View other) const { return CountCommon(other) > 0; }

    bool CanCover(View other) const {
        // The counts are compared first because that is cheap: a larger set cannot fit into a
        // smaller one.
        return other.Count() <= Count() && std::ranges::includes(mValues, other.GetData());
    }

    uint32_t CountCommon(View other) const {
        return static_cast<uint32_t>(
            std::ranges::count_if(mValues, AscendingSearch{other.GetData()}));
    }

    int Compare(View other) const {
        // Looks at the first place where the sets differ, and a set that ends there comes first.
        // So 1, 2 against 1, 2, 5 gives -1, and 1, 3 against 1, 2 gives 1 because 2 is less than
        // 3.
        const auto [mine, theirs] = std::ranges::mismatch(mValues, other.GetData());
        const bool otherEnded = theirs == other.GetData().end();
        if (mine == mValues.end()) return otherEnded ? 0 : -1;
        return otherEnded || *theirs < *mine ? 1 : -1;
    }

    void Load(View other) { mValues.assign(other.GetData().begin(), other.GetData().end()); }
    void Clear() { mValues.clear(); }

    void Set(Item item) {
        const auto place = std::ranges::lower_bound(mValues, item);
        if (place == mValues.end() || *place != item) mValues.insert(place, item);
    }

    void UnSet(Item item) { std::erase(mValues, item); }

    void Remove(View other) { KeepIfHeld(other, false); }
    void Intersect(View other) { KeepIfHeld(other, true); }

    void Unite(View other) {
        // The result needs storage of its own, since merging in place would overwrite items that
        // are still to be read.
        Storage both;
        both.reserve(Count() + other.Count());
        std::ranges::set_union(mValues, other.GetData(), std::back_inserter(both));
        mValues = std::move(both);
    }

    bool Cover(View other) {
        // The check comes before any change, so a set that cannot cover the other is left as it
        // was.
        if (!CanCover(other)) return false;
        Remove(other);
        return true;
    }

    // Together these two make a set of values that came in any order.
    void Sort() { std::ranges::sort(mValues); }
    // `unique` drops equal neighbours only, so the values must be sorted: 5, 2, 5 would stay as it
    // is, while 2, 5, 5 becomes 2, 5.
    void RemoveDoubles() {
        mValues.erase(std::unique(mValues.begin(), mValues.end()), mValues.end());
    }

private:
    /// Says whether a set holds an item; asked about ascending items, it passes the set only once.
    struct AscendingSearch {
        std::span<const Item> values;
        size_t at = 0;

        // `at` keeps its place between calls and never goes back, so asking about a smaller item
        // after a larger one can miss it.
        bool operator()(Item item) {
            while (at < values.size() && values[at] < item) ++at;
            return at < values.size() && values[at] == item;
        }
    };

    // Compacts the array in place. `kept` never gets ahead of the item being read, so no unread
    // item is overwritten, and the order stays ascending.
    void KeepIfHeld(View other, bool held) {
        AscendingSearch holds{other.GetData()};
        size_t kept = 0;
        for (const Item item : mValues) {
            if (holds(item) == held) mValues[kept++] = item;
        }
        mValues.resize(kept);
    }

    Storage mValues;
};

}  // namespace kav
