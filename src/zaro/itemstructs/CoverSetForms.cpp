/*
 * Supplies the copying of the three cover sets and the extra cover tests of the 128-bit form. The
 * half-uncovered variants run one shared test first and then hand over to the ordinary overlapping
 * cover, so a set that fails the test leaves the mask as it was.
 */
#include "zaro/itemstructs/CoverSetForms.h"

#include "qtils/Format.h"

namespace kav {

// The copy gets its own mask, backup and snapshots but points to the same row, which must outlive
// both.
std::unique_ptr<CoverSet> Uint16CoverSet::Clone() const {
    return std::make_unique<Uint16CoverSet>(*this);
}

std::unique_ptr<CoverSet> BAI32CoverSet::Clone() const {
    return std::make_unique<BAI32CoverSet>(*this);
}

std::unique_ptr<CoverSet> BM128CoverSet::Clone() const {
    return std::make_unique<BM128CoverSet>(*this);
}

uint32_t BM128CoverSet::NumCover(const ItemSet& set) const {
    return CanCover(set) ? ItemsOf<ItemSetType::BM128>(set).Count() : 0;
}

bool BM128CoverSet::CanCoverLE(const ItemSet& a, uint32_t length, const ItemSet& b) const {
    // With 1, 2 and 5 uncovered, a = {2, 5, 7} and b = {2, 5} match for any length up to 3.
    Bitmap128 uncovered = GetMask();
    uncovered.Intersect(ItemsOf<ItemSetType::BM128>(a));
    return length <= GetNumUncovered() && uncovered.Equals(ItemsOf<ItemSetType::BM128>(b));
}

bool BM128CoverSet::CanCoverWithOverlapHalfUncovered(const ItemSet& set) const {
    const uint32_t length = set.GetLength();
    // Of five items two may be covered already (5 - 3 <= 2), but not three (5 - 2 > 2).
    return CanCoverWithOverlap(set) && length - NumCoverWithOverlap(set) <= length / 2;
}

bool BM128CoverSet::CoverWithOverlapHalfUncovered(const ItemSet& set) {
    return CanCoverWithOverlapHalfUncovered(set) && CoverWithOverlap(set);
}

bool BM128CoverSet::CoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                                         std::span<uint32_t> negAlph) {
    return CanCoverWithOverlapHalfUncovered(set) && CoverWithOverlapNegAlph(set, negAlph);
}

bool BM128CoverSet::UnCoverWithOverlapNegAlphHalfUncovered(const ItemSet& set,
                                                           std::span<uint32_t> negAlph) {
    return CanCoverWithOverlapHalfUncovered(set) && UnCoverWithOverlapNegAlph(set, negAlph);
}

std::string BM128CoverSet::ToString() const {
    std::vector<Item> items;
    GetUncoveredAttributesIn(items);
    return Join(items);
}

}  // namespace kav
