#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace kav {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// An open C stream that closes itself.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// "path: reason", for the system call on that path that has just failed.
std::string DescribeFileError(const std::string& path);

}  // namespace kav
