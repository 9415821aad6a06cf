#pragma once

#include "qtils/LogFile.h"
#include "qtils/logger/Logger.h"

namespace kav {

/// Appends messages to a file, which the first of them opens.
class FileLogger : public Logger {
public:
    FileLogger(std::string directory, std::string fileName, uint32_t maxLevel);

    void LogMessage(std::string_view message) override { LogMessage(message, 0); }
    void LogMessage(std::string_view message, uint32_t level) override;

    /// Ignored once the file is open.
    virtual void SetDirectory(const std::string& dir);
    virtual void OpenFile();

private:
    std::string directory;
    std::string fileName;
    bool isOpen = false;  ///< Stays set when a failed write closes `file`.
    LogFile file;
};

}  // namespace kav
