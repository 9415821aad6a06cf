/*
 * Sends a failed open, a short write and a failed flush alike to `GiveUp`, which closes the file,
 * so that later writes return at once and a broken log is noted once per opening.
 */
#include "qtils/LogFile.h"

#include <utility>

#include "qtils/Failure.h"

namespace kav {

bool LogFile::Open(std::string path, Mode mode) {
    mPath = std::move(path);
    mFile.reset(std::fopen(mPath.c_str(), mode == Mode::Append ? "a" : "w"));
    if (!mFile) GiveUp();
    return IsOpen();
}

void LogFile::Write(std::string_view text) {
    if (!mFile) return;
    const bool written = std::fwrite(text.data(), 1, text.size(), mFile.get()) == text.size();
    if (!written || std::fflush(mFile.get()) != 0) GiveUp();
}

void LogFile::GiveUp() {
    NoteFailure("could not write " + DescribeFileError(mPath));
    Close();
}

}  // namespace kav
