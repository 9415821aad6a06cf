#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "qtils/Failure.h"

namespace kav {

using Item = uint16_t;

/// The last item of an empty set.
inline constexpr Item kNoItem = 0xFFFF;

/// The number of different items there can be.
inline constexpr size_t kMaxAlphabetSize = size_t{1} << 16;

/// Every item of a database with its count, ascending by item.
using Alphabet = std::map<Item, uint32_t>;

/// Row numbers of a database, ascending.
using RowList = std::vector<uint32_t>;

/// How a run holds the items of its rows, candidates and code-table elements.
enum class ItemSetType : uint32_t {
    None = 0,
    Uint16 = 1,  ///< Ascending value arrays.
    BAI32 = 2,   ///< Bitmaps of as many 32-bit words as the alphabet needs.
    BM128 = 3,   ///< Bitmaps of 128 bits.
};

template <ItemSetType T>
using TypeTag = std::integral_constant<ItemSetType, T>;

/// Turns the run-time type into a template argument:
/// `VisitType(type, []<ItemSetType T>(TypeTag<T>) { ... })`.
template <class Visitor>
auto VisitType(ItemSetType type, Visitor&& visit) {
    switch (type) {
        case ItemSetType::Uint16: return visit(TypeTag<ItemSetType::Uint16>{});
        case ItemSetType::BAI32: return visit(TypeTag<ItemSetType::BAI32>{});
        case ItemSetType::BM128: return visit(TypeTag<ItemSetType::BM128>{});
        default: throw Failure("Wrong ItemSetType.");
    }
}

}  // namespace kav
