#pragma once

#include <array>
#include <compare>
#include <functional>
#include <span>

#include "zaro/isc/IscTypes.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// The front of what an order looks at in a set, as numbers that ascend in that order. Sets with
/// different keys are ordered by them, which spares a sort or merge from visiting the sets.
using SortKey = std::array<uint64_t, 3>;

// In both, an order that does not compare (unsorted, random) stands for "d".
SortKey SortKeyOf(IscOrderType order, const ItemSet& set);
/// Orders two sets with equal keys: -1, 1, or 0 where the order lets them tie.
int CompareBeyondKey(IscOrderType order, const ItemSet& a, const ItemSet& b);

/// Sorted sets lie all over the memory: a walk that is at `index` asks for those to come in time.
inline void PrefetchAhead(std::span<const ItemSetPtr> sets, size_t index) {
    constexpr size_t kDistance = 16;
    constexpr size_t kCacheLine = 64;
    if (index + kDistance >= sets.size()) return;
    const char* set = reinterpret_cast<const char*>(sets[index + kDistance].get());
    __builtin_prefetch(set);
    __builtin_prefetch(set + kCacheLine);
}

/// Runs `sort` between the two console lines that go with sorting that many sets in this order.
void AnnounceSorting(IscOrderType order, uint64_t numSets, const std::function<void()>& sort);

// --- Comparators: whether the first set goes strictly before the second.

using ItemSetComparator = bool (*)(const ItemSet&, const ItemSet&);

template <IscOrderType kOrder>
bool GoesBefore(const ItemSet& a, const ItemSet& b) {
    const std::strong_ordering keys = SortKeyOf(kOrder, a) <=> SortKeyOf(kOrder, b);
    return keys != 0 ? keys < 0 : CompareBeyondKey(kOrder, a, b) < 0;
}

constexpr auto CompareFreqDescLengthDesc = GoesBefore<IscOrderType::SupportDescLengthDesc>;
constexpr auto CompareFreqDescLengthAsc = GoesBefore<IscOrderType::SupportDescLengthAsc>;
constexpr auto CompareAreaDescLengthDesc = GoesBefore<IscOrderType::AreaDescLengthDesc>;
constexpr auto CompareAreaDescSupportDesc = GoesBefore<IscOrderType::AreaDescSupportDesc>;
constexpr auto CompareAreaDescSquareDesc = GoesBefore<IscOrderType::AreaDescSquareDesc>;
constexpr auto CompareLenAscFreqDesc = GoesBefore<IscOrderType::LengthAscSupportDesc>;
constexpr auto CompareLenDescFreqDesc = GoesBefore<IscOrderType::LengthDescSupportDesc>;
constexpr auto CompareLenAscFreqAsc = GoesBefore<IscOrderType::LengthAscSupportAsc>;
constexpr auto CompareStdSzDescLenDescFreqDesc = GoesBefore<IscOrderType::StdLengthAsc>;
constexpr auto CompareStdSzAscLenDescFreqDesc = GoesBefore<IscOrderType::StdLengthDesc>;
constexpr auto CompareLexAsc = GoesBefore<IscOrderType::LexAsc>;
constexpr auto CompareLexDesc = GoesBefore<IscOrderType::LexDesc>;
constexpr auto CompareIdAscLexAsc = GoesBefore<IscOrderType::CandidateIdAsc>;
constexpr auto CompareUsageDescLengthDesc = GoesBefore<IscOrderType::UsageDescLengthDesc>;

}  // namespace kav
