#pragma once

#include "tasks/TaskHandler.h"

namespace kav {

/// Task class "mine": mines a candidate collection into a file, and does nothing else with it.
class MineTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;
    std::string BuildWorkingDir() const override;

    /// Writes the collection that `iscname` names into the working directory.
    void MineFrequentSets();
    /// Always fails.
    void MineLowEntropySets();

private:
    using Command = void (MineTH::*)();
    /// The operation of the configured command; any other command is refused.
    Command SelectedCommand() const;
};

}  // namespace kav
