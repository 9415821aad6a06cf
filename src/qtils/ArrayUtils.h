#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace kav {

/// Searching, intersecting and reordering vectors and spans.
class ArrayUtils {
public:
    static constexpr uint32_t kNotFound = std::numeric_limits<uint32_t>::max();

    // The index of the value in the ascending array, or `kNotFound`.
    static uint32_t BinarySearchAsc(uint32_t value, std::span<const uint32_t> array);
    static uint32_t BinarySearchMayNotExistAsc(uint16_t value, std::span<const uint16_t> array);

    /// The index of the value in the ascending array, or where it would have to be inserted.
    static uint32_t BinarySearchInsertionLocationAsc(uint32_t value,
                                                     std::span<const uint32_t> array);

    /// The number of values common to two ascending arrays; 0 as soon as passing over a value
    /// shows that it cannot exceed `bound`.
    static uint64_t _IntersectionLength_merge(std::span<const uint32_t> a,
                                              std::span<const uint32_t> b, uint64_t bound);

    /// Sorts `keys` descending, equal ones staying in order, and moves `other` along with them.
    static void BSortDesc(std::span<uint32_t> keys, std::span<uint32_t> other);

    /// Element i becomes the old element `permutation[i]`.
    template <class Array>
    static void Permute(Array&& array, std::span<const uint32_t> permutation) {
        std::vector<std::ranges::range_value_t<Array>> gathered;
        gathered.reserve(permutation.size());
        for (const uint32_t source : permutation) gathered.push_back(std::move(array[source]));
        std::ranges::move(gathered, std::begin(array));
    }
};

}  // namespace kav
