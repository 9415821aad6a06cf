#pragma once

#include <optional>
#include <span>
#include <vector>

#include "zaro/itemstructs/CoverMaskArray.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// The elements of a cached table in cover order, longest first, with a reference to each and a
/// compact copy of its items.
class ElementList {
public:
    uint32_t Size() const { return static_cast<uint32_t>(itemSets.size()); }
    const ItemSetList& GetSets() const { return itemSets; }
    const ItemSetPtr& operator[](uint32_t position) const { return itemSets[position]; }
    std::span<const Item> GetItems(size_t position) const {
        return itemSetMasks[position].GetData();
    }

    /// The elements of a length stand from `StartOf` up to, not including, `EndOf`.
    uint32_t StartOf(size_t length) const {
        return length < lengthStarts.size() ? lengthStarts[length] : 0;
    }
    uint32_t EndOf(size_t length) const { return StartOf(length - 1); }

    /// The position of this very set.
    std::optional<uint32_t> Find(const ItemSet& set) const;
    /// Before the first element of the set's length that did not come earlier in its collection.
    uint32_t PlaceByCandidateId(const ItemSet& set) const;

    void Insert(uint32_t position, ItemSetPtr set);
    void Erase(uint32_t position);

private:
    ItemSetList itemSets;
    CoverMaskArray<ItemSetType::Uint16> itemSetMasks;
    std::vector<uint32_t> lengthStarts;  ///< Entry k counts the elements longer than k.
};

}  // namespace kav
