/*
 * Answers questions about the process and the machine through POSIX calls and the kernel's text
 * tables under /proc. The memory getters all go through `ReadKernelFigure`, which opens and scans
 * its table anew on each call, and each getter chooses its own value for a missing figure. Nothing
 * is cached.
 */
#include "qtils/SystemUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

#include "qtils/StringUtils.h"

namespace kav {
namespace {

constexpr uint64_t kUnknownUsage = std::numeric_limits<uint64_t>::max();

/// The figure of the line "label: 123 kB" in one of the kernel's tables, in bytes.
std::optional<uint64_t> ReadKernelFigure(const char* table, std::string_view label) {
    // A table that cannot be opened yields no lines and so ends as a missing label does, with
    // nothing. A label without a number after it gives 0 instead. "VmRSS: 123 kB" gives 123 * 1024
    // = 125952.
    std::ifstream file(table);
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(label)) continue;
        return StringUtils::LeadingNumber<uint64_t>(line.substr(label.size())).value_or(0) * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::string SystemUtils::GetProcessIdString() { return std::to_string(getpid()); }

bool SystemUtils::FillClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The streams below this one are open, so the lowest free number is its own.
        const int null = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // Another number means that a lower one was free after all; the descriptor is given back
        // rather than leaked.
        if (null != stream) {
            if (null >= 0) close(null);
            return false;
        }
    }
    return true;
}

uint64_t SystemUtils::GetProcessMemUsage() {
    return ReadKernelFigure("/proc/self/status", "VmRSS:").value_or(kUnknownUsage);
}

uint64_t SystemUtils::GetProcessPeakMemUsage() {
    const std::optional<uint64_t> peak = ReadKernelFigure("/proc/self/status", "VmHWM:");
    return peak ? *peak : GetProcessMemUsage();
}

uint64_t SystemUtils::GetAvailableMemory() {
    return ReadKernelFigure("/proc/meminfo", "MemFree:").value_or(0);
}

uint64_t SystemUtils::GetTotalMemory() {
    return ReadKernelFigure("/proc/meminfo", "MemTotal:").value_or(0);
}

// The table is read twice, so the two figures may stem from slightly different moments.
void SystemUtils::GetSystemMemoryInfo(uint64_t& freeBytes, uint64_t& totalBytes) {
    freeBytes = GetAvailableMemory();
    totalBytes = GetTotalMemory();
}

void SystemUtils::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kav
