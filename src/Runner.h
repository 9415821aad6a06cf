#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kav {

/// Runs the instances `first` to `last` of a configuration file, and reports a failure among them.
/// They count from 1; without `last` only `first` runs, and without either they all do.
void ProcessConf(const std::string& path, uint32_t first = 0, uint32_t last = 0);

/// The one place where failures end: prints what the action throws, notes it for the exit status
/// and returns, so that a batch goes on. Only a `FatalFault` passes through. A missing key is said
/// to be missing from `file`, the configuration that the action reads.
void ReportingFailures(const std::function<void()>& action, std::string_view file = {});

}  // namespace kav
