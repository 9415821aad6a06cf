// The bounded scans. They hand the format to the C library one conversion at a time, so that a
// text field can be measured before it is stored.

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "qtils/BoundedCalls.h"
#include "qtils/FileHandle.h"

namespace kav {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

/// The front of a format, up to the end of its first conversion that takes a destination.
struct Step {
    std::string format;
    size_t typePosition = kNowhere;  ///< Of the conversion's letter; nowhere when there is none.

    char Type() const { return typePosition == kNowhere ? '\0' : format[typePosition]; }
};

Step FirstStep(std::string_view format) {
    for (size_t start = format.find('%'); start != kNowhere;) {
        const size_t type = format.find_first_not_of("*0123456789hljztL", start + 1);
        if (type == kNowhere) break;
        size_t last = type;
        if (format[type] == '[') {  // A "]" that comes first is a member of the set.
            last = format.find(']', type + (format.substr(type).starts_with("[^") ? 3 : 2));
            if (last == kNowhere) break;
        }
        if (format[type] != '%' && format[start + 1] != '*') {
            return {std::string(format.substr(0, last + 1)), type};
        }
        start = format.find('%', last + 1);
    }
    return {std::string(format)};
}

/// Scans a "%s", "%c" or "%[" field, and answers as fscanf does.
int ScanText(std::FILE* stream, Step step, char* destination, unsigned capacity, int& consumed) {
    if (capacity > 0) destination[0] = '\0';
    step.format += "%n";
    if (step.Type() == 'c') {
        const int width = std::atoi(&step.format[step.format.rfind('%', step.typePosition) + 1]);
        if (std::cmp_greater(std::max(width, 1), capacity)) return 0;
        return std::fscanf(stream, step.format.c_str(), destination, &consumed);
    }
    step.format.insert(step.typePosition, 1, 'm');  // The library allocates what the field needs.
    char* field = nullptr;
    const int result = std::fscanf(stream, step.format.c_str(), &field, &consumed);
    const std::unique_ptr<char, decltype(&std::free)> owner(field, &std::free);
    if (result != 1) return result;
    return strcpy_s(destination, capacity, field) == 0 ? 1 : 0;
}

int Scan(std::FILE* stream, std::string_view format, va_list destinations) {
    int numAssigned = 0;
    for (int total = 0; !format.empty();) {
        const Step step = FirstStep(format);
        format.remove_prefix(step.format.size());
        int consumed = -1;
        int result = 0;
        void* destination = step.Type() == '\0' ? &consumed : va_arg(destinations, void*);
        if (step.Type() == 's' || step.Type() == 'c' || step.Type() == '[') {
            const unsigned capacity = va_arg(destinations, unsigned);
            result = ScanText(stream, step, static_cast<char*>(destination), capacity, consumed);
            if (result == 0) break;
        } else {
            result = std::fscanf(stream, (step.format + "%n").c_str(), destination, &consumed);
        }
        if (result == EOF && numAssigned == 0) return EOF;
        if (consumed < 0) break;
        if (step.Type() == 'n') *static_cast<int*>(destination) += total;
        total += consumed;
        numAssigned += result;
    }
    return numAssigned;
}

}  // namespace

int sscanf_s(const char* text, const char* format, ...) {
    std::string copy(text);
    const FileHandle stream(fmemopen(copy.data(), copy.size(), "r"));
    if (!stream) return EOF;
    va_list destinations;
    va_start(destinations, format);
    const int result = Scan(stream.get(), format, destinations);
    va_end(destinations);
    return result;
}

int fscanf_s(std::FILE* stream, const char* format, ...) {
    va_list destinations;
    va_start(destinations, format);
    const int result = Scan(stream, format, destinations);
    va_end(destinations);
    return result;
}

}  // namespace kav
