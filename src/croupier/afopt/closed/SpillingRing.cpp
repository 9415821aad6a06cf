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

FileHandle Open(const std::string& path, const char* mode, std::string_view purpose) {
    FileHandle file(std::fopen(path.c_str(), mode));
    if (file) return file;
    throw FatalFault(Format("Error: cannot open file %s for %s", path, purpose),
                     DescribeFileError(path));
}

}  // namespace

SpillingRing::SpillingRing(const CParameters& parameters)
    : mPageShift(std::countr_zero(parameters.pageSize / kWordSize)),
      mPages(parameters.pageCount),
      mDirectory(Zaro::sWorkingDir),
      mPath(mDirectory.GetPath() + "afopt-cls-miner" + TimeUtils::GetTimeStampString() + ".tmp"),
      mWriteFile(Open(mPath, "wb", "write")),
      mReadFile(Open(mPath, "rb", "read")) {
    mPages.front().resize(PageWords());
}

void SpillingRing::Skip(size_t numWords) {
    if (numWords > std::numeric_limits<Position>::max() - mSize) {
        throw FatalFault("Error: the tree of closed patterns is too large to address",
                         "raise the minimum support");
    }
    mSize += numWords;
}

SpillingRing::Position SpillingRing::Append(size_t numWords) {
    const size_t leftOnPage = PageWords() - mSize % PageWords();
    if (numWords > leftOnPage) Skip(leftOnPage);
    const Position position = mSize;
    Skip(numWords);

    while ((position - mSpilledSize) >> mPageShift >= mPages.size()) Dump();
    mPages[(position >> mPageShift) % mPages.size()].resize(PageWords());
    return position;
}

void SpillingRing::Dump() {
    if (std::fwrite(Locate(mSpilledSize), kWordSize, PageWords(), mWriteFile.get()) !=
            PageWords() ||
        std::fflush(mWriteFile.get()) != 0) {
        throw FatalFault("Error: cannot write file " + mPath, DescribeFileError(mPath));
    }
    mSpilledSize += PageWords();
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
