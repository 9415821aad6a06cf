#include "qtils/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "qtils/BoundedCalls.h"
#include "qtils/DirectoryIterator.h"
#include "qtils/Failure.h"
#include "qtils/FileHandle.h"
#include "qtils/TimeUtils.h"

namespace kav {
namespace {

constexpr uint16_t kDirectoryMode = 0777;

/// The first time stamp from `from` on (0: now) for which `create`, which never takes over what
/// exists, succeeds.
std::string ClaimStamp(const std::string& prefix, const std::string& suffix,
                       bool (*create)(const std::string&), const std::string& failure,
                       std::time_t from = 0) {
    for (std::time_t time = from != 0 ? from : TimeUtils::Now();; ++time) {
        std::string stamp = TimeUtils::GetTimeStampString(time);
        const std::string path = prefix + stamp + suffix;
        if (create(path)) return stamp;
        if (errno != EEXIST) throw Failure(failure, DescribeFileError(path));
    }
}

/// Whether the directory is there once `create` has tried. Creating before looking gives the right
/// answer also when another process gets there first; looking leaves errno as creating set it.
bool CreateIfNotExists(bool (*create)(const std::string&), const std::string& path) {
    if (create(path)) return true;
    const int error = errno;
    if (FileUtils::DirectoryExists(path)) return true;
    errno = error;
    return false;
}

}  // namespace

std::string FileUtils::BaseName(std::string_view path) {
    return std::string(path.substr(path.find_last_of(kSeparators) + 1));
}

std::string FileUtils::DirName(std::string_view path) {
    return std::string(path.substr(0, path.find_last_of(kSeparators) + 1));
}

std::string FileUtils::WithSeparator(std::string dir) {
    if (!BaseName(dir).empty()) dir += '/';
    return dir;
}

void FileUtils::SplitPathFromFilename(std::string& file, std::string& dir) {
    if (dir.empty()) {
        dir = DirName(file);
        if (dir.size() > 1) dir.pop_back();  // The root stays the root.
    }
    dir = WithSeparator(dir);
    file = BaseName(file);
}

std::string FileUtils::ExtractExtension(std::string_view name) {
    return std::string(name.substr(ExtractFileName(name).size()));
}

std::string FileUtils::ExtractFileName(std::string_view name) {
    return std::string(name.substr(0, name.rfind('.')));
}

bool FileUtils::FileExists(const std::string& path) {
    return access(path.c_str(), R_OK) == 0 && !DirectoryExists(path);
}

bool FileUtils::DirectoryExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool FileUtils::Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool FileUtils::IsSymbolicLink(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_symlink(path, ignored);
}

bool FileUtils::IsRegularFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool FileUtils::IsSameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

bool FileUtils::CreateDir(const std::string& path) {
    return mkdir(path.c_str(), kDirectoryMode) == 0;
}

bool FileUtils::CreatePath(const std::string& path) {
    return mkpath(path.c_str(), kDirectoryMode) == 0;
}

bool FileUtils::CreateDirIfNotExists(const std::string& path) {
    return CreateIfNotExists(CreateDir, path);
}

bool FileUtils::CreatePathIfNotExists(const std::string& path) {
    return path.size() < 2 || CreateIfNotExists(CreatePath, path);
}

void FileUtils::RequirePath(const std::string& path, const std::string& failure) {
    if (!CreatePathIfNotExists(path)) throw Failure(failure, DescribeFileError(path));
}

std::string FileUtils::ClaimStampedDirectory(const std::string& prefix, std::time_t from) {
    return ClaimStamp(prefix, "", CreateDir, "Could not create a directory for the results.", from);
}

std::string FileUtils::ClaimStampedFile(const std::string& prefix, const std::string& suffix,
                                        std::time_t from) {
    const auto create = [](const std::string& path) {
        return FileHandle(std::fopen(path.c_str(), "wx")) != nullptr;
    };
    const std::string stamp =
        ClaimStamp(prefix, suffix, create, "Could not create a file for the results.", from);
    return prefix + stamp + suffix;
}

bool FileUtils::RemoveDir(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool FileUtils::RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool FileUtils::FileMove(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string FileUtils::GetCurDirectory() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) throw Failure("Unable to figure out the current directory!", error.message());
    return (current / "").string();
}

std::string FileUtils::FileOpenTypeToString(FileOpenType type) {
    switch (type) {
        case FileOpenType::Readable: return "r";
        case FileOpenType::Writable: return "w";
        case FileOpenType::BinaryReadable: return "rb";
        case FileOpenType::BinaryWritable: return "wb";
    }
    throw OperationFailure("FileOpenTypeToString", "Unknown FileOpenType");
}

uint32_t FileUtils::CountFiles(const std::string& dir, const std::string& pattern) {
    return static_cast<uint32_t>(ListDirectory(dir, pattern).size());
}

}  // namespace kav
