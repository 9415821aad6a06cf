#pragma once

#include <string>
#include <string_view>

#include "blocks/dwisk/codetable/CTISList.h"

namespace kav {

// The order in the name of an ordered table. Without a known word it is the stack order, and
// finding the random order seeds the random generator from the clock.

/// By the word that stands at `index`, which may lie beyond the name's end.
CoverOrder OrderAt(std::string_view name, size_t index);
/// By a word that stands anywhere behind a "-".
CoverOrder OrderAmong(std::string_view options);

std::string OrderWord(CoverOrder order);
/// "cpo" with the length order and overlap gives "cpol-ov".
std::string ShortNameOf(std::string_view prefix, CoverOrder order, bool overlap);

inline constexpr const char* kOverlapOption = "-ov";

}  // namespace kav
