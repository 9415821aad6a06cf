#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class FileLogger;

/// A destination for messages, and through its static members the process-wide registry of them:
/// the console, the summary log and any extra ones. Messages reach nobody before `Init` and after
/// `CleanUp`. The application log is apart from these, and always there.
class Logger {
public:
    // The bits of a mask for `LogMessageTo`.
    static constexpr uint32_t kToConsole = 1;
    static constexpr uint32_t kToSummary = 2;
    static constexpr uint32_t kToExtras = 8;
    static constexpr uint32_t kToAll = kToConsole | kToSummary | kToExtras;

    /// Whether the summary log receives messages.
    static inline bool sLogToDisk = false;

    explicit Logger(uint32_t maxLevel) : maxLogLevel(maxLevel) {}
    virtual ~Logger() = default;

    virtual void LogMessage(std::string_view message) = 0;

    /// Indented by `level` tabs, and only when the level is at most this logger's maximum.
    virtual void LogMessage(std::string_view message, uint32_t level) = 0;

    static void Init(bool logToDisk, uint32_t consoleMaxLevel, uint32_t summaryMaxLevel,
                     uint32_t extendedMaxLevel);
    static void CleanUp();
    static void AddLogger(std::unique_ptr<Logger> logger);
    static void RemoveLogger(const Logger* logger);
    static void SetAllEnabled(bool enabled);
    static void SetAllMaxLevels(uint32_t level);

    static void SetAppLogDir(const std::string& dir) { sAppLogDir = dir; }
    static void SetCommandLogDir(const std::string& dir);

    /// The nesting level at which `LogMessageToAll` writes.
    static void EnterLevel() { ++sCurrentLevel; }
    static void LeaveLevel();

    static void LogMessageToAll(std::string_view message);
    static void LogMessageTo(std::string_view message, uint32_t mask);
    static void LogDebug(std::string_view message);

    /// An error also goes to the application log; a warning does not.
    static void LogError(std::string_view message, bool isWarning = false);
    static void LogWarning(std::string_view message) { LogError(message, true); }

    /// Appends a record to the application log, or drops it when that cannot be written.
    static void WriteToAppLog(std::string_view line);
    static void CommandInit(const std::string& taskClass, const std::string& command);
    static void CommandEnd();

protected:
    /// The message with its tabs and line end; empty when its level is above the maximum.
    std::string LineAtLevel(std::string_view message, uint32_t level) const;

    bool enabled = true;
    uint32_t maxLogLevel;

private:
    static std::vector<Logger*> Select(uint32_t mask);

    static std::unique_ptr<Logger> sStdOut;
    static std::unique_ptr<FileLogger> sSummary;
    static std::vector<std::unique_ptr<Logger>> sExtraLoggers;
    static inline uint32_t sCurrentLevel = 0;
    static inline std::string sAppLogDir;
    static inline std::string sCmdLogDir;
    static inline std::string sCommandTask;
    static inline std::string sCommand;
    static inline std::time_t sCommandStart = 0;
};

}  // namespace kav
