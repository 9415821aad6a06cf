#pragma once

#include <string>
#include <string_view>

#include "blocks/dwisk/codetable/CTISList.h"

namespace kav {

// The words in the name of an ordered table: its cover order and its options.

/// What the words behind the base name of a table ask for.
struct CoverOptions {
    CoverOrder order = CoverOrder::Stack;
    bool overlap = false;    ///< "ov": the codes of a row may overlap.
    bool itemCount = false;  ///< "ic": code lengths by the number of items that a code covers.
};

/// Reads the words that follow `base` in `name`, each behind a "-", each at most once and in any
/// order: a cover order, "ov" and, where `takesItemCount`, "ic". Without an order it is the stack
/// order; finding the random order seeds the random generator from the clock. An empty name is
/// the base name. Any other word is a failure that lists the words allowed.
CoverOptions ReadCoverOptions(std::string_view name, std::string_view base, bool takesItemCount);

std::string OrderWord(CoverOrder order);
/// "cpo" with the length order and overlap gives "cpol-ov".
std::string ShortNameOf(std::string_view prefix, CoverOrder order, bool overlap);

inline constexpr const char* kOverlapOption = "-ov";
inline constexpr const char* kItemCountOption = "-ic";

}  // namespace kav
