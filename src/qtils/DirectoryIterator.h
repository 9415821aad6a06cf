#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kav {

/// The names of the directory's entries that match the pattern as a whole, sorted so that runs
/// repeat. The pattern is a POSIX basic regular expression in which "*" stands for any text.
/// "." and ".." are entries like any other.
std::vector<std::string> ListDirectory(const std::string& dir, const std::string& pattern);

/// Steps through `ListDirectory`; `next` must be called first.
class directory_iterator {
public:
    directory_iterator(const std::string& dir, const std::string& pattern);

    /// Moves to the next entry; false at the end.
    bool next() { return ++mNumVisited <= mNames.size(); }

    const std::string& filename() const { return mNames.at(mNumVisited - 1); }
    std::string fullpath() const { return mDirectory + filename(); }

private:
    std::string mDirectory;
    std::vector<std::string> mNames;
    size_t mNumVisited = 0;
};

}  // namespace kav
