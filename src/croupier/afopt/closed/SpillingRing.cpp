/*
 * Keeps a growing stream of words in pages, the newest in memory and the older ones in a scratch
 * file. `Append` reserves room and returns its position; once the ring is full, `Dump` writes out
 * the oldest page in memory and hands its storage to the new one. Positions count words from the
 * start of the stream, and give both the page index and the file offset.
 */
#include "croupier/afopt/closed/SpillingRing.h"

#include <unistd.h>

#include <bit>
#include <limits>

#include "qtils/Failure.h"
#include "qtils/TimeUtils.h"
#include "zaro/Zaro.h"

namespace kav::Afopt {
namespace {

constexpr size_t kWordSize = sizeof(uint32_t);

FatalFault CannotOpen(const std::string& path, std::string_view purpose, const std::string& why) {
    return FatalFault(Format("Error: cannot open file %s for %s", path, purpose), why);
}

std::string MakeFileName() { return "afopt-cls-miner" + TimeUtils::GetTimeStampString() + ".tmp"; }

ScratchDirectory MakeDirectory() {
    try {
        return ScratchDirectory(Zaro::sWorkingDir);
    } catch (const Failure& failure) {
        throw CannotOpen(Zaro::sWorkingDir + MakeFileName(), "write", failure.GetContext());
    }
}

FileHandle Open(const std::string& path, const char* mode, std::string_view purpose) {
    FileHandle file(std::fopen(path.c_str(), mode));
    if (!file) throw CannotOpen(path, purpose, DescribeFileError(path));
    return file;
}

}  // namespace

// A position shifted right by `mPageShift` is its page index, which needs a power of two as the
// number of words: 4096 bytes give 1024 words and a shift of 10. The write handle must be
// initialized before the read handle, as it creates the file.
SpillingRing::SpillingRing(const CParameters& parameters)
    : mPageShift(std::countr_zero(parameters.pageSize / kWordSize)),
      mRingPages(parameters.pageCount),
      mDirectory(MakeDirectory()),
      mPath(mDirectory.GetPath() + MakeFileName()),
      mWriteFile(Open(mPath, "wb", "write")),
      mReadFile(Open(mPath, "rb", "read")) {}

void SpillingRing::Skip(size_t numWords) {
    // Compared by subtraction, because the sum itself could wrap.
    if (numWords > std::numeric_limits<Position>::max() - mSize) {
        throw FatalFault("Error: the tree of closed patterns is too large to address",
                         "raise the minimum support");
    }
    mSize += numWords;
}

SpillingRing::Position SpillingRing::Append(size_t numWords) {
    // A block stays on one page, so a rest that is too short for it is left unused.
    if (numWords > GetRestOfPage(mSize)) Skip(GetRestOfPage(mSize));
    const Position position = mSize;
    Skip(numWords);

    while (mPages.size() <= position >> mPageShift) {
        mPages.push_back(mPages.size() < mRingPages ? std::vector<uint32_t>(PageWords()) : Dump());
    }
    return position;
}

std::vector<uint32_t> SpillingRing::Dump() {
    std::vector<uint32_t> page = std::move(mPages[mSpilledSize >> mPageShift]);
    // The flush is needed because reads go through another handle, which cannot see words that are
    // still in this one's buffer.
    if (std::fwrite(page.data(), kWordSize, page.size(), mWriteFile.get()) != page.size() ||
        std::fflush(mWriteFile.get()) != 0) {
        throw FatalFault("Error: cannot write file " + mPath, DescribeFileError(mPath));
    }
    mSpilledSize += PageWords();
    return page;
}

void SpillingRing::ReadFromFile(Position position, std::span<uint32_t> words) const {
    const auto offset = static_cast<off_t>(position * kWordSize);
    const ssize_t numRead =
        pread(fileno(mReadFile.get()), words.data(), words.size_bytes(), offset);
    if (numRead != static_cast<ssize_t>(words.size_bytes())) {
        throw FatalFault("Error: cannot read file " + mPath, DescribeFileError(mPath));
    }
}

}  // namespace kav::Afopt
