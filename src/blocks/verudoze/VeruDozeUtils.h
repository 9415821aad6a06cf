#pragma once

#include <algorithm>
#include <vector>

namespace kav::VeruDozeUtils {

/// The vectors have the same size.
template <class T>
void ShallowCopy(std::vector<T>& to, const std::vector<T>& from) {
    std::ranges::copy(from, to.begin());
}

template <class T>
bool Exists(const std::vector<T>& values, const T& value) {
    return std::ranges::find(values, value) != values.end();
}

/// Appends the value `count` times.
template <class T>
void FillHerUp(std::vector<T>& values, size_t count, const T& value) {
    values.insert(values.end(), count, value);
}

}  // namespace kav::VeruDozeUtils
