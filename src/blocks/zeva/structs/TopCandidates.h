#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace kav {

/// A pair of codes, by their positions, with the estimate for their union.
struct Candidate {
    /// The better one is the greater: by its gain, and then by standing further in front.
    bool operator>(const Candidate& other) const {
        return std::tie(gain, other.posA, other.posB) > std::tie(other.gain, posA, posB);
    }
    bool operator<(const Candidate& other) const { return other > *this; }
    bool operator==(const Candidate& other) const { return !(*this > other || other > *this); }

    uint32_t posA = 0;
    uint32_t posB = 0;  ///< Behind `posA`.
    double gain = 0;
    double ctCost = 0;  ///< What the table would cost more, where `gain` leaves that out.
};

/// The best of the candidates that are offered; of equal gains the earlier ones.
class TopCandidates {
public:
    explicit TopCandidates(uint32_t capacity) : mCapacity(capacity) {}

    bool IsFull() const { return mHeap.size() == mCapacity; }
    /// The gain to beat once it is full; 0 until then.
    double GetBar() const { return IsFull() ? mHeap.front().gain : 0; }

    void Offer(const Candidate& candidate) {
        if (IsFull()) {
            if (candidate.gain <= GetBar()) return;
            std::pop_heap(mHeap.begin(), mHeap.end(), std::greater());
            mHeap.pop_back();
        }
        mHeap.push_back(candidate);
        std::push_heap(mHeap.begin(), mHeap.end(), std::greater());
    }

    /// The best one last.
    std::vector<Candidate> TakeSorted() && {
        std::sort(mHeap.begin(), mHeap.end());
        return std::move(mHeap);
    }

private:
    uint32_t mCapacity;
    std::vector<Candidate> mHeap;  ///< The worst on top.
};

}  // namespace kav
