#pragma once

#include <string>
#include <string_view>

#include "qtils/Config.h"
#include "qtils/Format.h"
#include "qtils/Word.h"

namespace kav {

/// Performs the commands of one task class, for one borrowed configuration instance.
class TaskHandler {
public:
    explicit TaskHandler(Config& config) : mConfig(config) {}
    virtual ~TaskHandler() = default;

    virtual void HandleTask() = 0;

    /// Whether the summary log is written.
    virtual bool ShouldWriteTaskLogs() const { return mConfig.ReadSwitch("logtodisk", false); }

    /// Where the task works, below the experiment directory; empty or ending in "/".
    virtual std::string BuildWorkingDir() const { return {}; }

    /// The directory that holds what the command wrote, when that is not the working directory;
    /// else empty.
    const std::string& GetResultsDir() const { return mResultsDir; }

protected:
    std::string GetCommand() const { return mConfig.Read<std::string>("command"); }

    /// Notes the directory that holds the results, as the path was written; an empty one is the
    /// directory that the program works in.
    void NoteResultsDir(const std::string& dir) { mResultsDir = dir.empty() ? "./" : dir; }

    /// The table's entry for the configured command, usually a function to call:
    ///     (this->*SelectCommand(kCommands, "MainTH :: "))();
    /// Any other command is a failure whose text begins with `failurePrefix`.
    template <class Operation, size_t N>
    Operation SelectCommand(const Word<Operation> (&commands)[N],
                            std::string_view failurePrefix) const {
        const std::string command = GetCommand();
        if (const auto operation = FindWord(commands, command)) return *operation;
        throw Failure(Format("%sUnable to handle task `%s`", failurePrefix, command),
                      AllowedWords(commands, "command", command));
    }

    Config& mConfig;
    std::string mResultsDir;
};

}  // namespace kav
