#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kav {

enum class FileOpenType { Readable, Writable, BinaryReadable, BinaryWritable };

/// Paths, files and directories. Both "/" and "\" separate, and a directory's text ends in a
/// separator. An operation that answers with a bool never throws.
class FileUtils {
public:
    static constexpr std::string_view kSeparators = "/\\";

    /// The part after the last separator, and the part up to and including it.
    static std::string BaseName(std::string_view path);
    static std::string DirName(std::string_view path);

    /// Appends "/" unless the directory is empty or ends in a separator.
    static std::string WithSeparator(std::string dir);

    /// Leaves the base name in `file`; an empty `dir` receives the directory that `file` had.
    static void SplitPathFromFilename(std::string& file, std::string& dir);

    /// The text from the last "." on, and the text before it.
    static std::string ExtractExtension(std::string_view name);
    static std::string ExtractFileName(std::string_view name);

    /// Whether it is a file, not a directory, that can be read.
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    static bool IsDirectory(const std::string& path) { return DirectoryExists(path); }
    static bool Exists(const std::string& path);
    /// Whether the path itself is a symbolic link; the tests above and below follow links.
    static bool IsSymbolicLink(const std::string& path);
    /// Whether it is a plain file: no directory, pipe, socket or device.
    static bool IsRegularFile(const std::string& path);
    /// Whether both paths lead to one existing file, however they are spelled.
    static bool IsSameFile(const std::string& a, const std::string& b);

    // "Dir" creates one level and "Path" the missing parents too. The plain forms answer false
    // when the directory was there already. Where they fail, errno tells why.
    static bool CreateDir(const std::string& path);
    static bool CreatePath(const std::string& path);
    static bool CreateDirIfNotExists(const std::string& path);
    static bool CreatePathIfNotExists(const std::string& path);
    /// Creates the directory and its missing parents, as "mkdir -p" does; where that fails, the
    /// failure `failure` names the directory and the reason.
    static void RequirePath(const std::string& path, const std::string& failure);

    /// Creates the directory `prefix` + stamp + "/" for the first time stamp, from `from` on (0:
    /// now), that no other run has taken, and returns that stamp. Throws when it cannot be created.
    static std::string ClaimStampedDirectory(const std::string& prefix, std::time_t from = 0);
    /// The same for the empty file `prefix` + stamp + `suffix`, but it returns that path.
    static std::string ClaimStampedFile(const std::string& prefix, const std::string& suffix,
                                        std::time_t from = 0);

    static bool RemoveDir(const std::string& path);
    static bool RemoveFile(const std::string& path);

    /// Replaces a file that is already at `to`.
    static bool FileMove(const std::string& from, const std::string& to);

    static std::string GetCurDirectory();
    static std::string FileOpenTypeToString(FileOpenType type);
    static uint32_t CountFiles(const std::string& dir, const std::string& pattern);
};

}  // namespace kav
