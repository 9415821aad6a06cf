#pragma once

#include "tasks/TaskHandler.h"

namespace kav {

/// Task class "datatrans": prepares databases and candidate collections for the other tasks.
class DataTransformTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;

    // --- Databases

    /// Runs the configured steps of `DbConversion` and writes the result beside the input.
    void ConvertDB();
    void SwapRandomiseDB();
    void SplitDB();
    void SampleDB();
    // These two take `dbname` as a path.
    void BinDB();
    void UnBinDB();

    // --- Collections

    void Isc2Bisc();
    void ConvertISC();
    void MergeChunks();

private:
    std::string GetDbName() const { return mConfig.Read<std::string>("dbname"); }
};

}  // namespace kav
