#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "tasks/TaskHandler.h"

namespace kav {

class Database;
class DwiskAlgo;
class ItemSetCollection;

/// Task class "compress_ng": one compression by a compressor of any family, above all those that
/// search in passes or generate their own candidates.
class DidiRA : public TaskHandler {
public:
    /// The snapshot of an earlier run from which to go on; support 0 for a fresh run.
    struct Resume {
        uint32_t support;
        uint64_t candidate;
    };

    using TaskHandler::TaskHandler;

    void HandleTask() override;
    std::string BuildWorkingDir() const override;

    /// Without a tag the run is named by `iscname` and the first time stamp that is free from the
    /// time at which it began. Returns the run directory.
    static std::string Compress(const Config& config, const std::string& tag);
    /// Without a time stamp the directory is claimed from `start` on (0: now). Returns the run
    /// directory.
    static std::string DoCompress(const Config& config, DwiskAlgo& compressor, Database& db,
                                  ItemSetCollection& collection, const std::string& tag,
                                  const std::string& timeStamp, std::time_t start = 0,
                                  Resume resume = {});
};

}  // namespace kav
