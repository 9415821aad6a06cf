#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "qtils/FileHandle.h"
#include "qtils/Format.h"

namespace kav {

/// Writes a result. The bytes go to a temporary file beside the target, which `Commit` renames
/// into place; without a commit the temporary file is removed and the target stays as it was.
/// A symbolic link is followed. A device, a pipe or the console is not replaced but written to.
class FileWriter {
public:
    /// Whatever goes wrong, now or later, throws `failure` with the path and reason as context.
    FileWriter(std::string path, std::string failure);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(std::string_view bytes) {
        mBuffer.append(bytes);
        if (mBuffer.size() >= kBufferSize) Flush();
    }

    template <class... Args>
    void Print(std::string_view format, const Args&... args) {
        Write(Format(format, args...));
    }

    /// The number of bytes written so far.
    uint64_t Tell() const { return mFlushed + mBuffer.size(); }

    /// Replaces bytes written earlier, for a header whose counts are known only at the end.
    void Overwrite(uint64_t offset, std::string_view bytes);

    void Commit();

    /// For a result whose name ends in a time stamp, made with the path up to the stamp: puts it
    /// in place as that path, the stamp and `suffix`, for the first time stamp from `from` on
    /// that no other file has, and returns that name. It never replaces another run's file.
    std::string CommitStamped(const std::string& suffix, std::time_t from);

    const std::string& GetPath() const { return mPath; }

private:
    static constexpr size_t kBufferSize = size_t{1} << 16;

    void OpenTemporary();
    void Flush();
    void Check(bool succeeded) const;

    std::string mPath;
    std::string mFailure;
    std::string mDestination;    ///< The path, past any symbolic links.
    std::string mTemporaryPath;  ///< Empty once committed, and when writing in place.
    FileHandle mFile;
    std::string mBuffer;
    uint64_t mFlushed = 0;
};

/// Writes a whole file; throws `failure` when that cannot be done.
void WriteFile(const std::string& path, const std::string& failure,
               const std::function<void(FileWriter&)>& write);

/// Writes a result whose loss does not stop the run. When it cannot be written, that is noted for
/// the exit status (`NoteFailure`) and the answer is false.
bool TryWriteFile(const std::string& path, const std::function<void(FileWriter&)>& write);

/// The same with a second attempt, before which it prints `failure` and the path.
bool TryWriteFileTwice(const std::string& path, const std::string& failure,
                       const std::function<void(FileWriter&)>& write);

}  // namespace kav
