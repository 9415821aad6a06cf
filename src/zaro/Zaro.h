#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qtils/Format.h"

namespace kav {

class Config;

/// The process-wide settings. The shell writes them between tasks; everyone reads them.
/// A directory is a prefix: a file in it is the directory's text followed by the file's name.
class Zaro {
public:
    static inline bool sMineToMemory = false;
    static inline uint64_t sMaxMemUse = uint64_t{512} << 20;  ///< Bytes; 0: whatever is free.
    static inline uint32_t sNumThreads = 1;
    static inline uint8_t sOutputLevel = 3;

    static inline std::string sExecDir;
    static inline std::string sExecName;
    static inline std::string sDbReposDir;
    static inline std::string sIscReposDir;
    static inline std::string sCtReposDir;
    static inline std::string sExpDir;
    static inline std::string sDataDir;
    static inline std::string sWorkingDir;
    static inline std::string sTempDir;

    /// Sets the directories, the mining target, the thread count and the memory cap, and checks
    /// `verbosity`, which the task then sets.
    static void ParseGlobalSettings(const Config& config);

    static void SetExecDir(const std::string& dir) { sExecDir = dir; }
    static void SetExecName(const std::string& name) { sExecName = name; }

    // Each of these creates a missing directory, and says whether it exists afterwards.
    static bool SetDataDir(const std::string& dir);
    static bool SetTempDir(const std::string& dir);
    static bool SetDbReposDir(const std::string& dir);
    static bool SetIscReposDir(const std::string& dir);
    static bool SetCtReposDir(const std::string& dir);

    // Every task works in these two, so each creates a missing directory, and fails, naming it
    // and the reason, where it cannot.
    static void SetExpDir(const std::string& dir);
    /// Also moves the summary log there.
    static void SetWorkingDir(const std::string& dir);
    static void SetNumThreads(uint32_t count);

    /// The memory cap in bytes, and what the process has not yet used of it.
    static uint64_t GetMaxMemUse();
    static uint64_t GetRemainingMaxMemUse();
};

/// Prints a printf-style text when the console output level is above `level`.
template <class... Args>
void PrintAbove(int level, std::string_view format, const Args&... args) {
    if (Zaro::sOutputLevel > level) Print(format, args...);
}

}  // namespace kav
