/*
 * Reads a file through one growing buffer, whose unread part lies between `mBegin` and `mEnd`.
 * `NextLine` and `NextBytes` take from that part and turn to `ReadMore` when it falls short. That
 * call moves the bytes and may reallocate them, which is what ends the life of a view handed out
 * earlier. The place in the file is `mBufferOffset + mBegin`, so code that changes one has to keep
 * the sum right.
 */
#include "qtils/LineReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "qtils/Format.h"

namespace kav {
namespace {

constexpr size_t kBufferSize = size_t{1} << 16;

// Far beyond any line of our formats; it keeps a file without line ends from filling the memory.
constexpr size_t kMaxLineLength = size_t{1} << 25;

}  // namespace

LineReader::LineReader(std::string path, const std::string& openFailure, ReadFailures failures)
    : mPath(std::move(path)),
      mFailures(failures),
      mFile(std::fopen(mPath.c_str(), "rb")),
      mBuffer(kBufferSize) {
    struct stat status {};
    if (!mFile || fstat(fileno(mFile.get()), &status) != 0) {
        throw Failure(openFailure, DescribeFileError(mPath));
    }
    if (S_ISDIR(status.st_mode)) throw Failure(openFailure, mPath + ": Is a directory");
    mFileSize = status.st_size;
}

std::optional<std::string_view> LineReader::NextLine() {
    // Counts from `mBegin`, not from the start of the buffer, so it still holds after `ReadMore`
    // has moved the bytes, and a long line is not searched again from its start.
    size_t searched = 0;
    do {
        const std::string_view unread(mBuffer.data() + mBegin, mEnd - mBegin);
        const size_t length = unread.find('\n', searched);
        if (length != std::string_view::npos) return TakeLine(length, 1);
        searched = unread.size();
    } while (ReadMore());
    // At the end of the file, "a\nb" still has the line "b" to give, while after "a\n" nothing is
    // left.
    if (searched == 0) return std::nullopt;
    return TakeLine(searched, 0);
}

std::string_view LineReader::RequireLine(std::string_view endFailure) {
    const std::optional<std::string_view> line = NextLine();
    if (!line) throw Error(endFailure, "the file ends here");
    return *line;
}

void LineReader::Seek(Position position) {
    if (fseeko(mFile.get(), static_cast<off_t>(position.offset), SEEK_SET) != 0) throw ReadError();
    mBufferOffset = position.offset;
    mLineNumber = position.lineNumber;
    // Empties the buffer, so that the next read fetches from the new offset.
    mBegin = mEnd = 0;
}

// The size dates from the opening, so a file that has grown since gives 0 here instead of wrapping
// around.
uint64_t LineReader::BytesLeft() const { return mFileSize - std::min(mFileSize, Tell().offset); }

Failure LineReader::Error(std::string_view text, std::string_view detail) const {
    std::string context = mLineNumber == 0 ? mPath : Format("%s, line %lu", mPath, mLineNumber);
    if (!detail.empty()) context.append(": ").append(detail);
    return Failure(std::string(text), std::move(context));
}

Failure LineReader::ReadError() const {
    return Failure(std::string(mFailures.readError), DescribeFileError(mPath));
}

bool LineReader::ReadMore() {
    std::memmove(mBuffer.data(), mBuffer.data() + mBegin, mEnd - mBegin);
    mBufferOffset += mBegin;
    mEnd -= std::exchange(mBegin, 0);
    // Still full after the move, the buffer holds one unfinished line or record: it doubles from
    // 64 KiB up to 32 MiB, and then this throws.
    if (mEnd == mBuffer.size()) {
        if (mEnd >= kMaxLineLength) throw Error(mFailures.longLine, "the next line");
        mBuffer.resize(2 * mEnd);
    }
    const size_t count = std::fread(mBuffer.data() + mEnd, 1, mBuffer.size() - mEnd, mFile.get());
    if (std::ferror(mFile.get())) throw ReadError();
    mEnd += count;
    return count > 0;
}

bool LineReader::BufferAtLeast(size_t count) {
    while (mEnd - mBegin < count) {
        if (!ReadMore()) return false;
    }
    return true;
}

std::string_view LineReader::TakeLine(size_t length, size_t lineEndLength) {
    std::string_view line(mBuffer.data() + mBegin, length);
    mBegin += length + lineEndLength;
    ++mLineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace kav
