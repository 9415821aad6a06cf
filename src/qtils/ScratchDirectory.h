#pragma once

#include <string>

namespace kav {

/// A new hidden directory for a run's intermediate files, which no other run can find.
/// It is removed with everything in it when this object goes, on failure too.
class ScratchDirectory {
public:
    /// `parent` ends in a separator, or is empty for the current directory.
    explicit ScratchDirectory(const std::string& parent);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    /// Ends in "/".
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace kav
