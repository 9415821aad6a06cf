#include "qtils/ScratchDirectory.h"

#include <cstdlib>
#include <filesystem>

#include "qtils/Failure.h"
#include "qtils/FileHandle.h"

namespace kav {

ScratchDirectory::ScratchDirectory(const std::string& parent) : mPath(parent + ".kav-XXXXXX") {
    if (mkdtemp(mPath.data()) == nullptr) {
        throw Failure("Could not create a directory for intermediate files.",
                      DescribeFileError(parent.empty() ? "." : parent));
    }
    mPath += '/';
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

}  // namespace kav
