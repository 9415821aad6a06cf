#pragma once

#include <string>
#include <vector>

namespace kav {

/// Does what the command line asks, and returns the exit status: 0, 1 when any failure was
/// reported, or 255 after a fatal fault. `program` is the path by which the program was invoked.
int RunCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace kav
