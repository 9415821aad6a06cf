#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kav {

/// Changes an array of counts and remembers what they were, so that measuring or undoing a change
/// visits only the counts it touched.
class CountChanges {
public:
    struct Touch {
        uint32_t index;
        uint32_t before;
    };

    /// Forgets the changes so far and gets ready for an array of this size.
    void Reset(size_t numCounts) {
        for (const Touch& touch : GetTouched()) mSlots[touch.index] = 0;
        mNumTouched = 0;
        mSlots.resize(numCounts);
        mTouched.resize(numCounts + 1);
    }

    void Add(std::span<uint32_t> counts, uint32_t index, int64_t amount) {
        // Written in any case and kept only when new, since nobody could predict that branch.
        const bool isNew = (amount != 0) & (mSlots[index] == 0);
        mTouched[mNumTouched] = {index, counts[index]};
        mNumTouched += isNew;
        mSlots[index] += static_cast<uint32_t>(isNew * mNumTouched);
        counts[index] += static_cast<uint32_t>(amount);
    }

    /// A count may have come back to what it was.
    std::span<const Touch> GetTouched() const { return {mTouched.data(), mNumTouched}; }

    uint32_t GetBefore(std::span<const uint32_t> counts, uint32_t index) const {
        const bool isTouched = index < mSlots.size() && mSlots[index] != 0;
        return isTouched ? mTouched[mSlots[index] - 1].before : counts[index];
    }

    void Undo(std::span<uint32_t> counts) {
        for (const Touch& touch : GetTouched()) counts[touch.index] = touch.before;
        Reset(counts.size());
    }

private:
    std::vector<Touch> mTouched;
    size_t mNumTouched = 0;
    std::vector<uint32_t> mSlots;  ///< Per count its place in `mTouched` plus one, or 0.
};

}  // namespace kav
