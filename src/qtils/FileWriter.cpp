#include "qtils/FileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "qtils/Failure.h"
#include "qtils/FileUtils.h"
#include "qtils/ScratchRegistry.h"

namespace kav {
namespace {

constexpr std::string_view kResultFailure = "Could not write a result.";

/// A hidden name in the target's directory that no reader and no name pattern takes for a result.
std::string NextTemporaryPath(const std::string& target) {
    static std::atomic<uint64_t> sCounter = 0;
    const std::string directory = target.substr(0, target.rfind('/') + 1);
    return Format("%s.kav-%d-%lu.part", directory, getpid(), sCounter++);
}

/// Where a chain of symbolic links ends, also when there is no file yet.
std::string FollowLinks(std::filesystem::path path) {
    for (std::error_code notALink;;) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, notALink);
        if (notALink) return path;
        path = path.parent_path() / target;
    }
}

/// Standard output or standard error when it leads to this file, otherwise -1.
int ConsoleOn(const struct stat& file) {
    for (const int console : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat status {};
        if (fstat(console, &status) != 0) continue;
        if (status.st_dev == file.st_dev && status.st_ino == file.st_ino) return console;
    }
    return -1;
}

}  // namespace

FileWriter::FileWriter(std::string path, std::string failure)
    : mPath(std::move(path)), mFailure(std::move(failure)) {
    struct stat old {};
    if (stat(mPath.c_str(), &old) != 0) {
        Check(errno == ENOENT);
        OpenTemporary();
    } else if (const int console = ConsoleOn(old); console >= 0) {
        // Where the console is redirected to a file, the two must share one position in it.
        mFile.reset(fdopen(dup(console), "wb"));
    } else if (!S_ISREG(old.st_mode)) {
        mFile.reset(std::fopen(mPath.c_str(), "wb"));
    } else {
        // A rename would heed neither the old file's write protection nor its privacy.
        Check(access(mPath.c_str(), W_OK) == 0);
        OpenTemporary();
        if (mFile) fchmod(fileno(mFile.get()), old.st_mode & ACCESSPERMS);
    }
    Check(mFile != nullptr);
    std::setvbuf(mFile.get(), nullptr, _IONBF, 0);
}

void FileWriter::OpenTemporary() {
    mDestination = FollowLinks(mPath);
    // Processes on different hosts may share both a directory and a process id.
    do {
        mTemporaryPath = NextTemporaryPath(mDestination);
        const ScratchRegistry::Guard guard;
        mFile.reset(std::fopen(mTemporaryPath.c_str(), "wbx"));
        if (mFile) ScratchRegistry::Add(guard, mTemporaryPath);
    } while (!mFile && errno == EEXIST);
}

FileWriter::~FileWriter() {
    if (mTemporaryPath.empty()) return;
    const ScratchRegistry::Guard guard;
    std::remove(mTemporaryPath.c_str());
    ScratchRegistry::Forget(guard, mTemporaryPath);
}

void FileWriter::Overwrite(uint64_t offset, std::string_view bytes) {
    Flush();
    const ssize_t written =
        pwrite(fileno(mFile.get()), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    Check(std::cmp_equal(written, bytes.size()));
}

void FileWriter::Commit() {
    Flush();
    Check(std::fclose(mFile.release()) == 0);
    if (mTemporaryPath.empty()) return;
    const ScratchRegistry::Guard guard;
    Check(std::rename(mTemporaryPath.c_str(), mDestination.c_str()) == 0);
    ScratchRegistry::Forget(guard, mTemporaryPath);
    mTemporaryPath.clear();
}

std::string FileWriter::CommitStamped(const std::string& suffix, std::time_t from) {
    Flush();
    Check(std::fclose(mFile.release()) == 0);
    Check(!mTemporaryPath.empty());  // A device or the console has no name to give.
    // Held from the claim to the rename, so that an interruption finds the name free or the
    // file whole in place.
    const ScratchRegistry::Guard guard;
    const std::string path = FileUtils::ClaimStampedFile(mPath, suffix, from);
    if (std::rename(mTemporaryPath.c_str(), path.c_str()) != 0) {
        const std::string reason = DescribeFileError(path);
        std::remove(path.c_str());  // The empty claim, which no result is to be taken for.
        throw Failure(mFailure, reason);
    }
    ScratchRegistry::Forget(guard, mTemporaryPath);
    mTemporaryPath.clear();
    return path;
}

void FileWriter::Flush() {
    Check(std::fwrite(mBuffer.data(), 1, mBuffer.size(), mFile.get()) == mBuffer.size());
    mFlushed += mBuffer.size();
    mBuffer.clear();
}

void FileWriter::Check(bool succeeded) const {
    if (!succeeded) throw Failure(mFailure, DescribeFileError(mPath));
}

void WriteFile(const std::string& path, const std::string& failure,
               const std::function<void(FileWriter&)>& write) {
    FileWriter file(path, failure);
    write(file);
    file.Commit();
}

bool TryWriteFile(const std::string& path, const std::function<void(FileWriter&)>& write) {
    try {
        WriteFile(path, std::string(kResultFailure), write);
        return true;
    } catch (const Failure& failure) {
        if (failure.what() != kResultFailure) throw;  // It came from `write`, not from the file.
        NoteFailure("could not write " + failure.GetContext());
        return false;
    }
}

bool TryWriteFileTwice(const std::string& path, const std::string& failure,
                       const std::function<void(FileWriter&)>& write) {
    try {
        WriteFile(path, failure, write);
        return true;
    } catch (const Failure& first) {
        if (first.what() != failure) throw;
        Print("%s\nFilename: %s\n", failure, path);
    }
    if (TryWriteFile(path, write)) return true;
    Print("Second try failed as well..\n");
    return false;
}

}  // namespace kav
