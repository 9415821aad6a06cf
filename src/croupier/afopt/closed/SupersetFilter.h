#pragma once

#include <span>
#include <vector>

#include "croupier/afopt/ItemCounter.h"
#include "croupier/afopt/closed/Signature.h"

namespace kav::Afopt {

/// A summary of the closed sets found so far, which clears most candidates without a search and
/// never one that a found set of equal support contains. Such a set has the very same rows as the
/// candidate, so the summaries are the sets' signatures, hashed by the fingerprint of their rows.
/// A collision only widens a summary: it can cost a search, but never changes a verdict.
class SupersetFilter {
public:
    /// Holds the signature of every registered set with these rows.
    Signature GetBound(Counts counts) const { return mSlots[SlotOf(counts)]; }

    /// Registers a closed set.
    void update_suplen_map(std::span<const Item> items, Counts counts) {
        mSlots[SlotOf(counts)] |= SignatureOf(items);
        if (++mNumSets > mSlots.size() / 2 && mSlots.size() < kMaxSlots) Grow();
    }

private:
    static constexpr size_t kFirstSlots = size_t{1} << 11;
    static constexpr size_t kMaxSlots = size_t{1} << 20;
    static constexpr size_t kGrowthFactor = 8;

    size_t SlotOf(Counts counts) const { return counts.fingerprint & (mSlots.size() - 1); }

    /// The fingerprints are not kept, so each slot is repeated wherever its sets may belong now.
    void Grow() {
        const size_t oldSize = mSlots.size();
        mSlots.resize(oldSize * kGrowthFactor);
        for (size_t slot = oldSize; slot < mSlots.size(); ++slot)
            mSlots[slot] = mSlots[slot - oldSize];
    }

    std::vector<Signature> mSlots = std::vector<Signature>(kFirstSlots);
    size_t mNumSets = 0;
};

}  // namespace kav::Afopt
