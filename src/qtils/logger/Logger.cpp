/*
 * Distributes messages to the console, a summary file and any extra loggers, and keeps a separate
 * application log on disk. `Select` turns a mask into the loggers that exist at that moment, and
 * the sending and setting methods loop over its result. The application log bypasses them all:
 * `WriteToAppLog` opens it by itself for each entry. `CommandInit` must come before `CommandEnd`,
 * which takes the task, command and start time from it.
 */
#include "qtils/logger/Logger.h"

#include <cerrno>
#include <utility>

#include "qtils/FileHandle.h"
#include "qtils/Format.h"
#include "qtils/SystemUtils.h"
#include "qtils/TimeUtils.h"
#include "qtils/logger/FileLogger.h"
#include "qtils/logger/StdOutLogger.h"

namespace kav {
namespace {

// Together these bound the wait: 1000 pauses of 10 ms, so about 10 seconds before giving up.
constexpr int kMaxRetries = 1000;
constexpr uint32_t kRetryMilliseconds = 10;

/// Whether waiting can help; it cannot when a directory is missing or read-only.
bool IsPassingError(int error) {
    return error == EAGAIN || error == EBUSY || error == EINTR || error == ENFILE ||
           error == ETXTBSY;
}

// Returns an empty handle when the open fails for a lasting reason or the retries run out.
FileHandle OpenPatiently(const std::string& path) {
    for (int retries = 0;; ++retries) {
        FileHandle file(std::fopen(path.c_str(), "a"));
        if (file || !IsPassingError(errno) || retries == kMaxRetries) return file;
        SystemUtils::Sleep(kRetryMilliseconds);
    }
}

}  // namespace

std::unique_ptr<Logger> Logger::sStdOut;
// Kept as a `FileLogger`, since `SetCommandLogDir` needs its `SetDirectory`.
std::unique_ptr<FileLogger> Logger::sSummary;
std::vector<std::unique_ptr<Logger>> Logger::sExtraLoggers;

// Without `logToDisk`, a summary logger from an earlier call stays in place, but `Select` passes
// over it.
void Logger::Init(bool logToDisk, uint32_t consoleMaxLevel, uint32_t summaryMaxLevel,
                  uint32_t /*extendedMaxLevel*/) {
    sStdOut = std::make_unique<StdOutLogger>(consoleMaxLevel);
    sLogToDisk = logToDisk;
    if (logToDisk) {
        sSummary = std::make_unique<FileLogger>(sCmdLogDir, "_summary.log", summaryMaxLevel);
    }
}

void Logger::CleanUp() {
    sStdOut.reset();
    sSummary.reset();
    sExtraLoggers.clear();
}

void Logger::AddLogger(std::unique_ptr<Logger> logger) {
    sExtraLoggers.push_back(std::move(logger));
}

// The list owns its loggers, so a match is destroyed and the caller's pointer dangles. An unknown
// pointer changes nothing.
void Logger::RemoveLogger(const Logger* logger) {
    std::erase_if(sExtraLoggers, [&](const auto& extra) { return extra.get() == logger; });
}

void Logger::SetAllEnabled(bool enabled) {
    for (Logger* logger : Select(kToAll)) logger->enabled = enabled;
}

void Logger::SetAllMaxLevels(uint32_t level) {
    for (Logger* logger : Select(kToAll)) logger->maxLogLevel = level;
}

void Logger::SetCommandLogDir(const std::string& dir) {
    sCmdLogDir = dir;
    if (sSummary) sSummary->SetDirectory(dir);
}

void Logger::LeaveLevel() {
    if (sCurrentLevel > 0) --sCurrentLevel;
}

void Logger::LogMessageToAll(std::string_view message) {
    for (Logger* logger : Select(kToAll)) logger->LogMessage(message, sCurrentLevel);
}

// Passes no level, which `FileLogger` takes as 0: such messages are not indented there and pass
// any maximum level.
void Logger::LogMessageTo(std::string_view message, uint32_t mask) {
    for (Logger* logger : Select(mask)) logger->LogMessage(message);
}

void Logger::LogDebug(std::string_view message) {
    LogMessageToAll(Format(" * Debug : %s *\n", message));
}

void Logger::LogError(std::string_view message, bool isWarning) {
    const std::string text = Format(" ** %s : %s **\n", isWarning ? "WARNING" : "ERROR", message);
    // Comes before the loggers, as a `FileLogger` throws when its file cannot be opened.
    if (!isWarning) WriteToAppLog(text);
    LogMessageTo(text, kToAll);
}

// The start time in brackets marks the entries of one command. `line` brings its own line break,
// and is dropped when the file cannot be opened.
void Logger::WriteToAppLog(std::string_view line) {
    if (const FileHandle file = OpenPatiently(sAppLogDir + "_kav.log")) {
        std::fputs(Format("[%d] -- %s", sCommandStart, line).c_str(), file.get());
    }
}

void Logger::CommandInit(const std::string& taskClass, const std::string& command) {
    sCommandTask = taskClass;
    sCommand = command;
    // Set before the entry below, which prints it. It is the real clock, not `TimeUtils::Now`, so
    // a fixed time does not distort the duration.
    sCommandStart = std::time(nullptr);
    WriteToAppLog(
        Format("%s * Initiating (%s,%s)\n", TimeUtils::GetDateTimeString(), taskClass, command));
}

void Logger::CommandEnd() {
    const std::time_t seconds = std::time(nullptr) - sCommandStart;
    // Multiplying by 2^-20 turns bytes into units of 1048576: 52428800 gives 50.
    const float peakMegabytes =
        static_cast<float>(SystemUtils::GetProcessPeakMemUsage()) * 0x1p-20f;
    WriteToAppLog(
        Format("%s * Finished (%s,%s)\n"
               "\t\t\t\t\t\tThis took about %lu seconds, peak mem usage: %.02f Mb\n",
               TimeUtils::GetDateTimeString(), sCommandTask, sCommand, seconds, peakMegabytes));
    LogMessageToAll(Format("\nTask `%s`, command `%s` finished. This took %d seconds.\n",
                           sCommandTask, sCommand, seconds));
}

// One tab for each level: "x" at level 2 gives two tabs, "x" and a line break. Above the maximum
// the text is empty.
std::string Logger::LineAtLevel(std::string_view message, uint32_t level) const {
    if (level > maxLogLevel) return {};
    return Format("%s%s\n", std::string(level, '\t'), message);
}

// The pointers are borrowed and hold only until `CleanUp`, `RemoveLogger` or another `Init`, so
// use the result at once.
std::vector<Logger*> Logger::Select(uint32_t mask) {
    std::vector<Logger*> loggers;
    if ((mask & kToConsole) && sStdOut) loggers.push_back(sStdOut.get());
    if ((mask & kToSummary) && sSummary && sLogToDisk) loggers.push_back(sSummary.get());
    if (mask & kToExtras) {
        for (const auto& extra : sExtraLoggers) loggers.push_back(extra.get());
    }
    return loggers;
}

}  // namespace kav
