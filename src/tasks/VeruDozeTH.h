#pragma once

#include <ctime>

#include "tasks/TaskHandler.h"

namespace kav {

class Database;
class ItemSetCollection;

/// Task class "verudoze": compresses the classes of one database jointly.
class VeruDozeTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;
    std::string BuildWorkingDir() const override;

    /// Without a tag, `iscname` is the tag and the run claims a directory of its own, stamped
    /// with the time at which it began. Returns the run directory.
    static std::string Compress(const Config& config, const std::string& tag = {});
    /// Without a time stamp the directory is claimed from `start` on (0: now). Returns the run
    /// directory.
    static std::string DoCompress(const Config& config, Database& db, ItemSetCollection& collection,
                                  const std::string& tag, const std::string& timeStamp = {},
                                  std::time_t start = 0);
};

}  // namespace kav
