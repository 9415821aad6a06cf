#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kav {

/// The console's progress line of one run, with the clock and the rate that it shows. Its
/// construction is the start of the run.
class ProgressLine {
public:
    /// Shows candidate `current` of `total` when the percentage has grown or the rate is due to be
    /// measured. Otherwise it costs one comparison.
    void Show(uint64_t current, uint64_t total) {
        if (current >= mNextDue) Update(current, total);
    }

    /// The candidates per second, measured anew about twice a minute; 0 until it is known.
    uint32_t MeasureRate(uint64_t current);
    std::time_t GetElapsedSeconds() const { return std::time(nullptr) - mStartTime; }

    static char Spinner(uint64_t step) { return "-\\|/"[step % 4]; }
    /// "1h02", "3m07" or "12s".
    static std::string FormatDuration(uint64_t seconds);
    /// Prints a line of at least `width` characters for the next one to overwrite. At output level
    /// 3 it stays on the screen instead.
    static void PrintPassing(std::string_view text, size_t width = 0);

private:
    void Update(uint64_t current, uint64_t total);
    void PrintLine(uint64_t percentage, uint64_t current, uint64_t total) const;

    std::time_t mStartTime = std::time(nullptr);
    std::time_t mLastProgressTime = mStartTime;
    uint64_t mLastProgressCandidate = 0;
    uint64_t mProgressInterval = 5000;  ///< Candidates between two measurements.
    uint32_t mCandidatesPerSecond = 0;
    uint64_t mNextDue = 0;  ///< The first candidate with something new to show.
};

}  // namespace kav
