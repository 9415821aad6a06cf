#pragma once

#include <ctime>
#include <string>

namespace kav {

/// Local time as text. A time of 0 means now.
class TimeUtils {
public:
    /// When not 0, the time that `Now` gives instead of the clock's: a test can fix it and move it.
    static inline std::time_t sFixedNow = 0;
    static std::time_t Now() { return sFixedNow != 0 ? sFixedNow : std::time(nullptr); }

    /// "20210301090507", for names.
    static std::string GetTimeStampString(std::time_t time = 0);

    /// "01/03/2021 09:05:07", day first, for logs.
    static std::string GetDateTimeString(std::time_t time = 0);
};

/// Whole seconds since its construction.
class Timer {
public:
    std::time_t GetElapsedTime() const { return std::time(nullptr) - mStart; }

private:
    std::time_t mStart = std::time(nullptr);
};

}  // namespace kav
