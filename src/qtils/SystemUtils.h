#pragma once

#include <cstdint>
#include <string>

namespace kav {

/// Questions to the operating system. Memory figures are in bytes, and 0 when it does not tell.
class SystemUtils {
public:
    /// A request to run at a lower priority, which has no effect on this platform.
    static void TakeItEasy() {}

    static std::string GetProcessIdString();

    /// Gives each of standard input, output and error that is closed /dev/null, so that no file
    /// that the process opens later takes its number and receives the console text. False when
    /// that cannot be done. Call it before anything opens a file.
    static bool FillClosedStandardStreams();

    /// The resident size of the process, now and at its highest; all ones when it is unknown.
    static uint64_t GetProcessMemUsage();
    static uint64_t GetProcessPeakMemUsage();

    /// Free and total physical memory.
    static uint64_t GetAvailableMemory();
    static uint64_t GetTotalMemory();
    static void GetSystemMemoryInfo(uint64_t& freeBytes, uint64_t& totalBytes);

    static void Sleep(uint32_t milliseconds);
};

}  // namespace kav
