#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qtils/Failure.h"
#include "qtils/FileHandle.h"

namespace kav {

/// What a `LineReader` throws once its file is open. The texts are literals.
struct ReadFailures {
    std::string_view readError = "Error while reading file";
    std::string_view longLine = "Line does not fit in buffer.";
};

/// Reads an input file line by line, or in binary records, and knows where it is, so that every
/// failure can say so. Lines may end in LF or CRLF, and the last one needs no line end.
/// A view that it hands out is valid until the next call.
class LineReader {
public:
    /// A place to come back to with `Seek`; the default one is the start of the file.
    struct Position {
        uint64_t offset = 0;
        uint64_t lineNumber = 0;
    };

    /// Throws `openFailure`, with the path and the reason as context, when the file is unreadable.
    LineReader(std::string path, const std::string& openFailure, ReadFailures failures = {});

    /// The next whole line without its line end; nothing at the end of the file.
    std::optional<std::string_view> NextLine();

    /// The same where a line must follow: at the end of the file it throws `endFailure`.
    std::string_view RequireLine(std::string_view endFailure);

    /// The next `count` bytes; nothing when the file ends before them.
    std::optional<std::string_view> NextBytes(size_t count) {
        if (mEnd - mBegin < count && !BufferAtLeast(count)) return std::nullopt;
        mBegin += count;
        return std::string_view(mBuffer.data() + mBegin - count, count);
    }

    Position Tell() const { return {mBufferOffset + mBegin, mLineNumber}; }
    void Seek(Position position);
    void Rewind() { Seek({}); }

    /// The bytes not yet read. Hold a count from the file against it before allocating for it.
    uint64_t BytesLeft() const;

    const std::string& GetPath() const { return mPath; }

    /// A failure with this text, whose context is the path, the line last read, and the detail.
    Failure Error(std::string_view text, std::string_view detail = {}) const;

private:
    Failure ReadError() const;
    bool ReadMore();
    bool BufferAtLeast(size_t count);
    std::string_view TakeLine(size_t length, size_t lineEndLength);

    std::string mPath;
    ReadFailures mFailures;
    FileHandle mFile;
    uint64_t mFileSize = 0;
    uint64_t mLineNumber = 0;
    std::vector<char> mBuffer;
    uint64_t mBufferOffset = 0;  ///< Where in the file the buffer starts.
    size_t mBegin = 0;           ///< The unread part of the buffer.
    size_t mEnd = 0;
};

}  // namespace kav
