/*
 * Creates a uniquely named directory, keeps it listed in `ScratchRegistry` while the object lives,
 * and removes it with its contents at the end.
 */
#include "qtils/ScratchDirectory.h"

#include <cstdlib>
#include <filesystem>

#include "qtils/Failure.h"
#include "qtils/FileHandle.h"
#include "qtils/ScratchRegistry.h"

namespace kav {

ScratchDirectory::ScratchDirectory(const std::string& parent) : mPath(parent + ".kav-XXXXXX") {
    const ScratchRegistry::Guard guard;
    if (mkdtemp(mPath.data()) == nullptr) {
        throw Failure("Could not create a directory for intermediate files.",
                      DescribeFileError(parent.empty() ? "." : parent));
    }
    // Added only now, since `mkdtemp` needs the six X at the very end of its template.
    mPath += '/';
    ScratchRegistry::Add(guard, mPath);
}

ScratchDirectory::~ScratchDirectory() {
    const ScratchRegistry::Guard guard;
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
    ScratchRegistry::Forget(guard, mPath);
}

}  // namespace kav
