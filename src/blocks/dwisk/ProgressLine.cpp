/*
 * Shows a run's progress on the console at a rate that the run itself sets. Show hands over to
 * Update once the candidate index reaches mNextDue. Update measures the rate first, because both
 * the printed line and the next due index depend on what MeasureRate leaves behind.
 */
#include "blocks/dwisk/ProgressLine.h"

#include <algorithm>
#include <limits>

#include "zaro/Zaro.h"

namespace kav {
namespace {

constexpr uint8_t kKeepLinesLevel = 3;
constexpr uint64_t kSecondsPerMeasurement = 30;
constexpr size_t kLineWidth = 68;

}  // namespace

uint32_t ProgressLine::MeasureRate(uint64_t current) {
    if (current >= mLastProgressCandidate + mProgressInterval) {
        const std::time_t now = std::time(nullptr);
        // The clock counts whole seconds, so an interval that passes within one second would
        // otherwise divide by zero.
        const std::time_t seconds = std::max<std::time_t>(now - mLastProgressTime, 1);
        mCandidatesPerSecond = static_cast<uint32_t>((current - mLastProgressCandidate) / seconds);
        mLastProgressTime = now;
        mLastProgressCandidate = current;
        // At 200 candidates per second the next measurement is 201 * 30 = 6030 candidates away.
        // The added 1 keeps the interval above 0 when the rate rounds down to 0.
        mProgressInterval = (mCandidatesPerSecond + uint64_t{1}) * kSecondsPerMeasurement;
    }
    return mCandidatesPerSecond;
}

std::string ProgressLine::FormatDuration(uint64_t seconds) {
    const uint64_t minutes = seconds / 60;
    if (minutes >= 60) return Format("%dh%02d", minutes / 60, minutes % 60);
    if (minutes > 0) return Format("%dm%02d", minutes, seconds % 60);
    return Format("%ds", seconds);
}

void ProgressLine::PrintPassing(std::string_view text, size_t width) {
    if (Zaro::sOutputLevel == kKeepLinesLevel) {
        Print("%s\n", text);
    } else {
        Print("%-*s\r", static_cast<int>(width), text);
    }
}

void ProgressLine::Update(uint64_t current, uint64_t total) {
    if (Zaro::sOutputLevel == 0) {
        // No further update is wanted, so the due index moves out of reach.
        mNextDue = std::numeric_limits<uint64_t>::max();
        return;
    }
    const uint64_t percentage = current * 100 / total;
    MeasureRate(current);
    PrintLine(percentage, current, total);
    // Rounds up to the first candidate that shows a higher percentage: of 250 at 4%, (5 * 250 +
    // 99) / 100 = 13, as 12 is still 4%.
    const uint64_t nextPercentageAt = ((percentage + 1) * total + 99) / 100;
    mNextDue = std::min(nextPercentageAt, mLastProgressCandidate + mProgressInterval);
}

void ProgressLine::PrintLine(uint64_t percentage, uint64_t current, uint64_t total) const {
    const std::string start =
        Format(" %c Progress:\t\t%d%% (%lu)", Spinner(percentage), percentage, current);
    if (Zaro::sOutputLevel == kKeepLinesLevel) {
        PrintPassing(Format("%s %lu c/s", start, mCandidatesPerSecond));
    } else if (mCandidatesPerSecond == 0) {
        PrintPassing(start + " ? c/s  \t\t");
    } else {
        const uint64_t remaining = (total - current) / mCandidatesPerSecond;
        PrintPassing(Format("%s %u c/s (%s +/- %s)", start, mCandidatesPerSecond,
                            FormatDuration(GetElapsedSeconds()),
                            remaining == 0 ? "<1s" : FormatDuration(remaining)),
                     kLineWidth);
    }
}

}  // namespace kav
