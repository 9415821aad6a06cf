/*
 * Writes indented messages to a log file that is opened on first use, after which the directory
 * can no longer change.
 */
#include "qtils/logger/FileLogger.h"

#include <utility>

#include "qtils/Failure.h"

namespace kav {

FileLogger::FileLogger(std::string directory, std::string fileName, uint32_t maxLevel)
    : Logger(maxLevel), directory(std::move(directory)), fileName(std::move(fileName)) {}

void FileLogger::LogMessage(std::string_view message, uint32_t level) {
    if (!enabled) return;
    // Even a message above the maximum level opens the file, since the level is checked only in
    // `LineAtLevel`.
    if (!isOpen) OpenFile();
    file.Write(LineAtLevel(message, level));
}

void FileLogger::SetDirectory(const std::string& dir) {
    if (!isOpen) directory = dir;
}

void FileLogger::OpenFile() {
    if (isOpen) throw Failure("FileLogger::FileLogger -- Logfile already opened.");
    isOpen = file.Open(directory + fileName, LogFile::Mode::Append);
    if (!isOpen) throw Failure("FileLogger::FileLogger -- Cannot open logfile for writing.");
}

}  // namespace kav
