/*
 * Wraps calls of the C library and the system so that failures come back as codes and copies
 * respect the capacity they are given. The text functions build on each other: `_itoa_s` makes its
 * digits with `i64toa` and stores them with `strcpy_s`, which leaves the check of the capacity to
 * `memcpy_s`.
 */
#include "qtils/BoundedCalls.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace kav {
namespace {

constexpr size_t kMaxIntegerLength = 65;  // A sign and 64 binary digits.

bool IsRadix(int radix) { return radix >= 2 && radix <= 36; }

}  // namespace

int sprintf_s(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    va_list values;
    va_start(values, format);
    // A result of `size` or more means that the text was cut: "hello" with a size of 4 stores
    // "hel" and returns 5.
    const int length = std::vsnprintf(buffer, size, format, values);
    va_end(values);
    return length;
}

int printf_s(const char* format, ...) {
    va_list values;
    va_start(values, format);
    const int length = std::vprintf(format, values);
    va_end(values);
    return length;
}

int fprintf_s(std::FILE* stream, const char* format, ...) {
    va_list values;
    va_start(values, format);
    const int length = std::vfprintf(stream, format, values);
    va_end(values);
    return length;
}

int memcpy_s(void* destination, size_t capacity, const void* source, size_t count) {
    if (destination == nullptr || source == nullptr) return EINVAL;
    // Nothing is copied when the whole does not fit. The two ranges must not overlap, as `memcpy`
    // requires.
    if (count > capacity) return ERANGE;
    std::memcpy(destination, source, count);
    return 0;
}

int strcpy_s(char* destination, size_t capacity, const char* source) {
    if (destination == nullptr || source == nullptr) return EINVAL;
    // Emptying the destination first is what leaves an empty text when the copy is refused. The 1
    // added below counts the closing zero, so "abc" needs a capacity of 4.
    if (capacity > 0) destination[0] = '\0';
    return memcpy_s(destination, capacity, source, std::strlen(source) + 1);
}

int fopen_s(std::FILE** stream, const char* fileName, const char* mode) {
    if (stream == nullptr || fileName == nullptr || mode == nullptr) return EINVAL;
    *stream = std::fopen(fileName, mode);
    return *stream == nullptr ? 1 : 0;
}

int localtime_s(std::tm* result, const std::time_t* time) {
    if (result == nullptr) return EINVAL;
    if (time == nullptr) {
        *result = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
        return EINVAL;
    }
    return localtime_r(time, result) == nullptr ? 1 : 0;
}

int mkpath(const char* path, uint16_t mode) {
    if (mkdir(path, mode) == 0) return 0;
    // Parents are made only when one is missing. Any other error, such as a directory that exists
    // already, ends the call with `errno` as `mkdir` set it.
    if (errno != ENOENT) return -1;
    std::filesystem::path directory(path);
    // The parent of "a/b/" is "a/b" itself. The recursion would make that one, and the last
    // `mkdir` would then fail because it exists.
    if (!directory.has_filename()) directory = directory.parent_path();  // It ended in "/".
    // A parent that cannot be made is the reason, and not that the directory has none.
    if (directory.has_parent_path() && mkpath(directory.parent_path().c_str(), mode) != 0 &&
        errno != EEXIST) {
        return -1;
    }
    // The parents are there now, also when something else made them in the meantime, which the
    // test above lets pass as EEXIST.
    return mkdir(path, mode);
}

char* i64toa(int64_t value, char* buffer, int radix) {
    // `to_chars` writes no closing zero, so the array starts out zeroed and its last element is
    // kept out of reach. The caller's buffer must hold the result: the lowest value in radix 2
    // takes 66 characters with the closing zero.
    char digits[kMaxIntegerLength + 1] = {};
    if (IsRadix(radix)) std::to_chars(digits, digits + kMaxIntegerLength, value, radix);
    return std::strcpy(buffer, digits);
}

int _itoa_s(int32_t value, char* buffer, size_t capacity, int radix) {
    // The radix is tested here because `i64toa` would answer a bad one with an empty text and no
    // error.
    if (capacity == 0 || !IsRadix(radix)) return EINVAL;
    char digits[kMaxIntegerLength + 1];
    return strcpy_s(buffer, capacity, itoa(value, digits, radix));
}

int _fcvt_s(char*, size_t, double, int, int*, int*) { return EINVAL; }

}  // namespace kav
