#pragma once

#include <string>
#include <string_view>

#include "qtils/Config.h"

namespace kav {

/// Runs one instance of a configuration, which it borrows. Its static operations are the
/// experiment pipeline that the task handlers share.
class KavMain {
public:
    /// The edition, as named in the marker file of every compression run.
    static constexpr std::string_view kavVersion = "orvex beta";

    /// Reads the task class and applies the process-wide settings.
    explicit KavMain(Config& config);

    /// Lets the handler of the task class perform its command, in its own working directory.
    void Execute();

private:
    Config& mConfig;
    std::string mTaskClass;
};

}  // namespace kav
