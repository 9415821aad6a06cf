#include "qtils/FileHandle.h"

#include <cerrno>
#include <system_error>

namespace kav {

std::string DescribeFileError(const std::string& path) {
    const int error = errno;
    return path + ": " + std::generic_category().message(error);
}

}  // namespace kav
