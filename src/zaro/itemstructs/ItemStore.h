#pragma once

#include <span>
#include <type_traits>

#include "zaro/itemstructs/Bitmap128.h"
#include "zaro/itemstructs/ValueArray.h"
#include "zaro/itemstructs/WordBitmap.h"

namespace kav {

/// The bare items of one representation. Item sets, cover sets and cover masks are each written
/// once, over the operations that the three stores have in common:
///
///   Count, IsEmpty, Last, Has(item), ForEach(visit)   `ForEach` visits the items ascending
///   Equals, Intersects, CountCommon, Compare          `Compare` is lexicographic: -1, 0 or 1
///   CanCover(other)                                   whether it holds every item of `other`
///   Cover(other)                                      if it does, takes them out and says true
///   Load, Clear, Set(item), UnSet(item), Remove, Intersect, Unite
///
/// The other set is always an `ItemView`: a cheap, read-only form to which a store converts.
template <ItemSetType T>
using ItemStore =
    std::conditional_t<T == ItemSetType::Uint16, ValueArray<>,
                       std::conditional_t<T == ItemSetType::BAI32, WordBitmap<>, Bitmap128>>;

template <ItemSetType T>
using ItemView = typename ItemStore<T>::View;

/// Adds `amount`, which may be negative, to the count of every item; returns the number of items.
template <class Items>
uint32_t AddToCounts(const Items& items, std::span<uint32_t> counts, int64_t amount) {
    items.ForEach([&](Item item) { counts[item] += static_cast<uint32_t>(amount); });
    return items.Count();
}

/// Replaces the content of `values` by the items, ascending.
template <class Items, class Value>
void ListItems(const Items& items, std::vector<Value>& values) {
    values.resize(items.Count());
    items.ForEach([next = values.begin()](Item item) mutable { *next++ = item; });
}

}  // namespace kav
