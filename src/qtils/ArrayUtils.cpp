/*
 * Searches, intersects and sorts integer arrays in place or through spans, without owning them.
 * The searches and the intersection rely on ascending input.
 */
#include "qtils/ArrayUtils.h"

#include <numeric>

namespace kav {
namespace {

template <class Value>
uint32_t IndexOf(Value value, std::span<const Value> array) {
    // This is the first element that is not less than the value, so among duplicates the first
    // index is returned. The end has to be ruled out before the element is read.
    const auto place = std::ranges::lower_bound(array, value);
    if (place == array.end() || *place != value) return ArrayUtils::kNotFound;
    return static_cast<uint32_t>(place - array.begin());
}

}  // namespace

uint32_t ArrayUtils::BinarySearchAsc(uint32_t value, std::span<const uint32_t> array) {
    return IndexOf(value, array);
}

uint32_t ArrayUtils::BinarySearchMayNotExistAsc(uint16_t value, std::span<const uint16_t> array) {
    return IndexOf(value, array);
}

uint32_t ArrayUtils::BinarySearchInsertionLocationAsc(uint32_t value,
                                                      std::span<const uint32_t> array) {
    return static_cast<uint32_t>(std::ranges::lower_bound(array, value) - array.begin());
}

uint64_t ArrayUtils::_IntersectionLength_merge(std::span<const uint32_t> a,
                                               std::span<const uint32_t> b, uint64_t bound) {
    uint64_t common = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) {
            // With 5 values in `a`, 1 in common and the third just passed, at most 1 + 2 = 3 can
            // be shared, so a bound of 3 gives 0. A match makes no such test: {1} and {1} with a
            // bound of 5 give 1.
            if (common + (a.size() - ++i) <= bound) return 0;
        } else if (b[j] < a[i]) {
            if (common + (b.size() - ++j) <= bound) return 0;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return common;
}

void ArrayUtils::BSortDesc(std::span<uint32_t> keys, std::span<uint32_t> other) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of the keys, so that one order can move both arrays. Keys {3, 9,
    // 3} give {1, 0, 2}. `other` needs at least as many elements as `keys`.
    std::ranges::stable_sort(order, [&](uint32_t a, uint32_t b) { return keys[a] > keys[b]; });
    Permute(keys, order);
    Permute(other, order);
}

}  // namespace kav
