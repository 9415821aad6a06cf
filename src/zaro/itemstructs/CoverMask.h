#pragma once

#include <span>

#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {

/// The uncovered items of a row as a plain value, for the innermost loops of the cached tables.
/// `Load`, `CanCover` and `Cover` are those of its store (ItemStore.h).
template <ItemSetType T>
class CoverMask : public ItemStore<T> {
public:
    static CoverMask Create() { return {}; }

    void LoadFromItemSet(const ItemSet& set) { this->Load(ItemsOf<T>(set)); }
    void Store(CoverMask& other) const { other.Load(*this); }

    /// Adds the weight to the count of every item, or takes it off; returns the whole change.
    uint64_t CoverAlphabet(std::span<uint32_t> counts, uint32_t weight = 1) const {
        return uint64_t{weight} * AddToCounts(*this, counts, weight);
    }
    uint64_t UncoverAlphabet(std::span<uint32_t> counts, uint32_t weight = 1) const {
        return uint64_t{weight} * AddToCounts(*this, counts, -int64_t{weight});
    }

    /// The same with weight 1; both also append the row to the list of every item.
    uint64_t CoverAlphabet(std::span<uint32_t> counts, std::span<RowList> lists,
                           uint32_t row) const {
        AppendRow(lists, row);
        return CoverAlphabet(counts);
    }
    uint64_t UncoverAlphabet(std::span<uint32_t> counts, std::span<RowList> lists,
                             uint32_t row) const {
        AppendRow(lists, row);
        return UncoverAlphabet(counts);
    }

private:
    void AppendRow(std::span<RowList> lists, uint32_t row) const {
        this->ForEach([&](Item item) { lists[item].push_back(row); });
    }
};

}  // namespace kav
