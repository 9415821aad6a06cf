#pragma once

#include <string>
#include <string_view>

#include "qtils/FileHandle.h"
#include "qtils/Format.h"

namespace kav {

/// A log or running report: every text is flushed at once, so an interrupted run keeps what it
/// wrote. It never throws: a failure is noted for the exit status (`NoteFailure`) and closes the
/// file, and writing to a closed one does nothing.
class LogFile {
public:
    enum class Mode { Append, Replace };

    /// False when the file cannot be opened.
    bool Open(std::string path, Mode mode);
    void Close() { mFile.reset(); }
    bool IsOpen() const { return mFile != nullptr; }

    void Write(std::string_view text);

    template <class... Args>
    void Print(std::string_view format, const Args&... args) {
        if (IsOpen()) Write(Format(format, args...));
    }

private:
    void GiveUp();

    std::string mPath;
    FileHandle mFile;
};

}  // namespace kav
