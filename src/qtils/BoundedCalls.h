#pragma once

// C-style calls that are told the capacity of their destination and report failure by a code: 0,
// EINVAL for a bad argument, ERANGE for a result that does not fit, 1 when the system refuses.
// Where there is no fixed buffer to fill, use `Format`, `LineReader` and `FileWriter`.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace kav {

/// Cuts the text to fit, and returns the length of the whole text; -1 for a null argument.
[[gnu::format(printf, 3, 4)]] int sprintf_s(char* buffer, size_t size, const char* format, ...);
[[gnu::format(printf, 1, 2)]] int printf_s(const char* format, ...);
[[gnu::format(printf, 2, 3)]] int fprintf_s(std::FILE* stream, const char* format, ...);

// As sscanf and fscanf, but the destination of a "%s", "%c" or "%[" is followed by its capacity as
// an unsigned. A field that does not fit leaves an empty text and ends the scan.
int sscanf_s(const char* text, const char* format, ...);
int fscanf_s(std::FILE* stream, const char* format, ...);

int memcpy_s(void* destination, size_t capacity, const void* source, size_t count);

/// A text that does not fit leaves an empty one.
int strcpy_s(char* destination, size_t capacity, const char* source);

int fopen_s(std::FILE** stream, const char* fileName, const char* mode);
int localtime_s(std::tm* result, const std::time_t* time);

/// Creates a directory with its missing parents; -1 when it fails or was there already.
int mkpath(const char* path, uint16_t mode);

// The digits in a radix from 2 to 36; another radix gives an empty text.
char* i64toa(int64_t value, char* buffer, int radix);
inline char* _i64toa(int64_t value, char* buffer, int radix) {
    return i64toa(value, buffer, radix);
}
inline char* itoa(int32_t value, char* buffer, int radix) { return i64toa(value, buffer, radix); }
inline char* _itoa(int32_t value, char* buffer, int radix) { return itoa(value, buffer, radix); }
int _itoa_s(int32_t value, char* buffer, size_t capacity, int radix);

/// Not supported: always EINVAL.
int _fcvt_s(char* buffer, size_t capacity, double value, int count, int* point, int* sign);

}  // namespace kav
