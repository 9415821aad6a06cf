/*
 * Creates the cover set for a datatype and holds the operations that are not tied to one way of
 * storing items. The overlap functions are composed of simpler ones, such as NumCoverWithOverlap,
 * UnSetItem and IsItemUncovered. Operations without a general form throw a Failure that names a
 * suitable datatype.
 */
#include "zaro/itemstructs/CoverSet.h"

#include "qtils/Format.h"
#include "zaro/itemstructs/CoverSetForms.h"

namespace kav {
namespace {

constexpr const char* kNeedsBM128 = "this needs datatype bm128";

Failure OnlyForBM128(std::string_view operation) {
    return Failure(Format("Not implemented. (CoverSet::%s)", operation), kNeedsBM128);
}

}  // namespace

std::unique_ptr<CoverSet> CoverSet::Create(ItemSetType type, const ItemSet* row,
                                           uint32_t numIPoints) {
    switch (type) {
        case ItemSetType::Uint16: return std::make_unique<Uint16CoverSet>(row, numIPoints);
        case ItemSetType::BAI32: return std::make_unique<BAI32CoverSet>(row, numIPoints);
        case ItemSetType::BM128: return std::make_unique<BM128CoverSet>(row, numIPoints);
        // An unsupported type throws, so a caller never gets a null pointer.
        default: throw Failure("Wrong CoverSetType.");
    }
}

bool CoverSet::CanCoverWithOverlapNoSubsetCheck(const ItemSet& set) const {
    return NumCoverWithOverlap(set) > 0;
}

bool CoverSet::CoverWithOverlapNoSubsetCheck(const ItemSet& set) {
    // The test comes before any change, so a refused set leaves the uncovered items as they were.
    if (!CanCoverWithOverlapNoSubsetCheck(set)) return false;
    for (const Item item : set.GetValues()) UnSetItem(item);
    return true;
}

bool CoverSet::CoverWithOverlapNegAlph(const ItemSet& set, std::span<uint32_t> negAlph) {
    return CoverCountingOverlap(set, negAlph, 1);
}

// This also covers the set, just as CoverWithOverlapNegAlph does; only the change to negAlph is
// reversed. To take earlier counts off again, the same sets must be replayed in the same order
// from the same starting row.
bool CoverSet::UnCoverWithOverlapNegAlph(const ItemSet& set, std::span<uint32_t> negAlph) {
    return CoverCountingOverlap(set, negAlph, -1);
}

// Changes negAlph by the amount for each item of the set that was covered already. If 2 and 5 are
// uncovered and the set with items 2 and 7 is accepted, only negAlph[7] changes. The counting must
// come before CoverWithOverlap, or the items covered by this very call would count as overlap too.
bool CoverSet::CoverCountingOverlap(const ItemSet& set, std::span<uint32_t> negAlph, int amount) {
    if (!CanCoverWithOverlap(set)) return false;
    for (const Item item : set.GetValues()) {
        // The counts are unsigned, and adding -1 works by wrapping around: 3 becomes 2, but 0
        // would become 4294967295. An item's count must therefore be at least 1 before it is taken
        // off.
        if (!IsItemUncovered(item)) negAlph[item] += amount;
    }
    return CoverWithOverlap(set);
}

// Unlike the failures below, this one offers two datatypes, bm128 and bai32.
void CoverSet::GetUncoveredAttributesIn(std::vector<Item>&) const {
    throw Failure("GetUncoveredAttributesIn :: Not Implemented for this CoverSet",
                  "this needs datatype bm128 or bai32");
}

uint32_t CoverSet::NumCover(const ItemSet&) const { throw Failure("Kan ik nog niet", kNeedsBM128); }

bool CoverSet::CanCoverLE(const ItemSet&, uint32_t, const ItemSet&) const {
    throw Failure("nog nie", kNeedsBM128);
}

bool CoverSet::CanCoverWithOverlapHalfUncovered(const ItemSet&) const {
    throw OnlyForBM128("CanCoverWithOverlapHalfUncovered");
}

bool CoverSet::CoverWithOverlapHalfUncovered(const ItemSet&) {
    throw OnlyForBM128("CoverWithOverlapHalfUncovered");
}

bool CoverSet::CoverWithOverlapNegAlphHalfUncovered(const ItemSet&, std::span<uint32_t>) {
    throw OnlyForBM128("CoverWithOverlapNegAlphHalfUncovered");
}

bool CoverSet::UnCoverWithOverlapNegAlphHalfUncovered(const ItemSet&, std::span<uint32_t>) {
    throw OnlyForBM128("UnCoverWithOverlapNegAlphHalfUncovered");
}

std::string CoverSet::ToString() const { throw OnlyForBM128("ToString()"); }

}  // namespace kav
