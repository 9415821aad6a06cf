#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "croupier/afopt/CParameters.h"
#include "qtils/FileHandle.h"
#include "qtils/ScratchDirectory.h"

namespace kav::Afopt {

/// A stream of records made of 32-bit words, which only grows. Its newest pages are held in a ring
/// in memory; older ones lie at their stream positions in a private file in the working directory.
class SpillingRing {
public:
    /// Counts words. No record starts at 0.
    using Position = uint32_t;

    /// `SetBufParameters` must have been called.
    explicit SpillingRing(const CParameters& parameters);

    Position GetSize() const { return mSize; }
    /// Leaves some words unused.
    void Skip(size_t numWords);

    /// Room for a record of at most a page, which the caller fills at once.
    Position Append(size_t numWords);

    /// The words from here to the end of the page, which no record crosses.
    size_t GetRestOfPage(Position position) const { return PageWords() - position % PageWords(); }

    bool IsInMemory(Position position) const { return position >= mSpilledSize; }
    /// A record in memory. It is in one piece, and stays until the next `Append`.
    uint32_t* Locate(Position position) {
        return mPages[position >> mPageShift].data() + (position & (PageWords() - 1));
    }
    void ReadFromFile(Position position, std::span<uint32_t> words) const;

private:
    Position PageWords() const { return Position{1} << mPageShift; }
    /// Writes the oldest page in memory to the file, and returns its memory.
    std::vector<uint32_t> Dump();

    int mPageShift;
    size_t mRingPages;
    /// All pages of the stream. One that goes to the file leaves its memory to the newest.
    std::vector<std::vector<uint32_t>> mPages;
    Position mSize = 1;
    Position mSpilledSize = 0;

    ScratchDirectory mDirectory;
    std::string mPath;
    FileHandle mWriteFile;
    FileHandle mReadFile;
};

}  // namespace kav::Afopt
