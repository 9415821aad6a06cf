#pragma once

#include "qtils/logger/Logger.h"

namespace kav {

/// Logs to the console. While it shows a progress bar, a message becomes the bar's label.
class StdOutLogger : public Logger {
public:
    using Logger::Logger;

    void LogMessage(std::string_view message) override { LogMessage(message, 0); }
    void LogMessage(std::string_view message, uint32_t level) override;

    void InitProgress(uint32_t total, std::string_view label);
    void ShowProgress(uint32_t done);
    void EndProgress();

private:
    bool inProgress = false;
    uint32_t progressTotal = 0;
    std::string progressLabel;
};

}  // namespace kav
