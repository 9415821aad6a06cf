#pragma once

// The drivers that handle many files in one go. Each reports its own failures.

#include <string>

namespace kav {

/// Runs the configuration files that a file lists, one on each line.
void ProcessBatch(const std::string& path);

/// Runs the configuration files in a directory tree whose names match a pattern.
void ProcessSmartBatch(const std::string& path);

/// Concatenates the files in a directory tree whose names match a pattern.
void ProcessSmartCollect(const std::string& path);

}  // namespace kav
