#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qtils/ScratchDirectory.h"

namespace kav::test {

std::string ReadFile(const std::string& path);

/// A directory of the test's own, removed at its end. Names are relative to it.
class TempDir {
public:
    TempDir();

    /// Without a name: the directory itself, ending in "/".
    std::string Path(const std::string& name = {}) const { return mDirectory.GetPath() + name; }

    /// Writes the file, with any missing directories above it, and returns its path.
    std::string Write(const std::string& name, std::string_view content) const;
    std::string Read(const std::string& name) const { return ReadFile(Path(name)); }

    /// The names of all files below the directory, hidden ones too, sorted.
    std::vector<std::string> List() const;

private:
    ScratchDirectory mDirectory;
};

}  // namespace kav::test
