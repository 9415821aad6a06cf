#pragma once

#include <cstdint>
#include <span>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav::Afopt {

/// A hash of some items, one bit each. A superset's signature holds all the bits of a subset's.
using Signature = uint64_t;

inline Signature SignatureOf(Item item) { return Signature{1} << (item % 64); }

inline Signature SignatureOf(std::span<const Item> items) {
    Signature signature = 0;
    for (const Item item : items) signature |= SignatureOf(item);
    return signature;
}

inline bool HoldsAll(Signature outer, Signature inner) { return (inner & ~outer) == 0; }

}  // namespace kav::Afopt
