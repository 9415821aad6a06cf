/*
 * Prints messages to the console or redraws one progress line in place; each draw ends in a
 * carriage return, so a label set meanwhile shows only at the next ShowProgress.
 */
#include "qtils/logger/StdOutLogger.h"

#include "qtils/Format.h"

namespace kav {
namespace {

constexpr uint64_t kBarWidth = 30;
constexpr size_t kWidthAfterBar = 48;
constexpr char kBarFill = '\xf0';

}  // namespace

void StdOutLogger::LogMessage(std::string_view message, uint32_t level) {
    if (!enabled) return;
    if (inProgress) {
        progressLabel = message;
    } else {
        PrintText(LineAtLevel(message, level));
    }
}

void StdOutLogger::InitProgress(uint32_t total, std::string_view label) {
    if (!enabled) return;
    inProgress = true;
    progressTotal = total;
    progressLabel = label;
}

void StdOutLogger::ShowProgress(uint32_t done) {
    if (!enabled) return;
    // The comparison caps the bar and avoids dividing by a zero total; the 64-bit width keeps the
    // product from overflowing. At 5 of 20, 5 * 30 / 20 fills 7 cells.
    std::string bar(done < progressTotal ? done * kBarWidth / progressTotal : kBarWidth, kBarFill);
    bar.resize(kBarWidth, ' ');
    const std::string counts = Format("] %d/%d : ", done, progressTotal);
    // Longer counts leave less room for the label, which bounds the line's length.
    Print("[%s%s%s\r", bar, counts, progressLabel.substr(0, kWidthAfterBar - counts.size()));
}

void StdOutLogger::EndProgress() {
    if (!enabled) return;
    PrintText("\n");
    inProgress = false;
    progressTotal = 0;
    progressLabel.clear();
}

}  // namespace kav
