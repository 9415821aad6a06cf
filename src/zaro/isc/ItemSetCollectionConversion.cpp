// Converting a collection file to another encoding, order or item coding, within the memory cap.

#include <algorithm>
#include <cmath>

#include "qtils/FileHandle.h"
#include "qtils/ScratchDirectory.h"
#include "qtils/SystemUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/BucketSorter.h"
#include "zaro/isc/ItemSetCollection.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {
namespace {

std::string CompletePath(std::string filename) {
    std::string dir;
    std::string extension;
    return ItemSetCollection::DeterminePathFileExt(dir, filename, extension, IscFileType::None);
}

const ItemTranslator& RequireTranslator(const Database& db) {
    if (db.GetItemTranslator()) return *db.GetItemTranslator();
    throw OperationFailure("ConvertIscFile", "The database has no item translator.",
                           "translate is set, for database " + db.GetName());
}

/// As many sets as can be sorted at a time, in batches of equal size.
uint64_t SetsPerBatch(const ItemSetCollection& input, ItemSetType assumedType) {
    // The estimate takes the bitmap type if the alphabet fits its capacity, and the array type if
    // not, even where the bitmap was asked for. Other assumed types are used as given.
    const size_t alphabetSize = input.GetDatabase()->GetAlphabetBound();
    if (assumedType == ItemSetType::None || assumedType == ItemSetType::BM128) {
        assumedType =
            alphabetSize <= Bitmap128::kCapacity ? ItemSetType::BM128 : ItemSetType::BAI32;
    }
    constexpr size_t kSortingBytes = 12;
    // A set cannot hold more distinct items than the alphabet has, so a larger recorded length
    // would just inflate the estimate.
    const uint32_t longest = std::min<size_t>(input.GetMaxSetLength(), alphabetSize);
    const size_t bytesPerSet =
        std::max(ItemSet::MemUsage(assumedType, alphabetSize, longest) + kSortingBytes,
                 BucketSorter::MemUsage(input.GetDataType(), longest));

    const auto numSets = static_cast<double>(input.GetNumItemSets());
    const double need = SystemUtils::GetProcessMemUsage() + numSets * bytesPerSet;
    // If the need is 2.5 times the cap, this gives 3 batches, and 1000 sets then make batches of
    // at most 334. Memory the process already uses is part of the need.
    const double numBatches = std::max(1.0, std::ceil(need / Zaro::GetMaxMemUse()));
    // At least 1, also for an empty collection, so that a loop stepping by this size moves
    // forward.
    return std::max(1.0, std::ceil(numSets / numBatches));
}

/// Writes the next `count` sets as a collection of their own, in the order that `input` claims.
void WriteSorted(ItemSetCollection& input, uint64_t count, const std::string& path,
                 IscFileType type) {
    const IscFile::Ptr file = IscFile::Create(type);
    file->OpenFile(path, FileOpenType::Writable);
    // The header gets the size of this batch, not that of the whole input.
    file->WriteHeader(input, count);
    BucketSorter sorter(*input.GetDatabase(), input.GetOrder());
    // Each set is dereferenced unchecked, so `count` must not exceed what `input` has left.
    // Successive calls carry on from the cursor, which is how chunks get consecutive stretches.
    for (uint64_t i = 0; i < count; ++i) sorter.Add(*input.GetNextItemSet());
    AnnounceSorting(input.GetOrder(), count, [&] { sorter.WriteTo(*file); });
    file->CloseFile();
}

// With 1000 sets and 334 per chunk, the chunks hold 334, 334 and 332 sets. Each is sorted by
// itself, and the merge joins them into one order.
void SortThroughChunks(ItemSetCollection& input, uint64_t setsPerChunk, const std::string& outPath,
                       IscFileType outType, IscFileType chunkType) {
    const std::string outDir = FileUtils::DirName(outPath);
    const std::string name = FileUtils::BaseName(outPath);
    const ScratchDirectory scratch(outDir);
    uint32_t numChunks = 0;
    for (uint64_t done = 0; done < input.GetNumItemSets(); done += setsPerChunk) {
        // The base name must be the same directory and name that `MergeChunks` gets below, since
        // it rebuilds the chunk paths from them and the numbers 0 to `numChunks` - 1.
        WriteSorted(input, std::min(setsPerChunk, input.GetNumItemSets() - done),
                    ItemSetCollection::ChunkPath(scratch.GetPath() + name, numChunks++), chunkType);
    }
    ItemSetCollection::MergeChunks(scratch.GetPath(), outDir, name, numChunks, outType,
                                   *input.GetDatabase(), chunkType);
}

}  // namespace

// Opens the input as a stream, then picks one of three ways: a plain copy if the order already
// fits, one sort in memory if all sets fit a batch, or sorted chunks that are merged.
void ItemSetCollection::ConvertIscFile(const std::string& inDir, const std::string& inFile,
                                       const std::string& outDir, const std::string& outFile,
                                       const Database& db, const IscConversion& conversion) {
    const std::string inPath = CompletePath(inDir + inFile);
    const std::string outPath = outDir + outFile;
    // If both paths are one file, the removal at the end is skipped, as it would delete the
    // result.
    const bool overwritesInput = FileUtils::IsSameFile(inPath, outPath);
    IscFile::Ptr file = IscFile::CreateForReading(inPath, IscFileType::None, db.GetDataType());
    if (conversion.translate) file->SetItemTranslator(&RequireTranslator(db));
    // Asked for in just the cases where the input file does not outlast the conversion.
    if (conversion.removeInput || overwritesInput) file->RefuseSurplusRecords();
    const Ptr input = IscFile::Open(std::move(file), inPath, &db);
    IscFile& source = *input->GetFile();

    // From here on the type is definite: None has been settled by the output's extension, or as
    // text.
    const IscFileType outType = PrepareOutput(outPath, conversion.outType);
    // A pattern file records no order.
    const bool needsSorting =
        source.GetType() == IscFileType::Fimi || input->GetOrder() != conversion.order;
    // Comes before `SetsPerBatch`, which reads the longest set length from this header.
    source.ScanForIscProperties(input->mHeader);
    // `WriteSorted` sorts by the order in the input's header, so the wanted order is put there.
    // `needsSorting` had to be worked out first, since it compares the order that the file came
    // with.
    input->mHeader.order = conversion.order;

    const uint64_t setsPerBatch = SetsPerBatch(*input, conversion.assumedType);
    if (!needsSorting) {
        IscFile::Create(outType)->WriteItemSetCollection(*input, outPath);
    } else if (input->GetNumItemSets() <= setsPerBatch) {
        WriteSorted(*input, input->GetNumItemSets(), outPath, outType);
    } else {
        // Chunks are binary if the caller assumed bitmaps, and otherwise share the output's
        // encoding. `MergeChunks` is told the chunk type separately for this reason.
        const bool binaryChunks = conversion.assumedType == ItemSetType::BM128;
        SortThroughChunks(*input, setsPerBatch, outPath, outType,
                          binaryChunks ? IscFileType::Binary : outType);
    }

    // The result is whole by now, so the run goes on; it fails all the same.
    if (conversion.removeInput && !overwritesInput && !source.Delete()) {
        NoteFailure("could not remove " + DescribeFileError(inPath));
    }
}

}  // namespace kav
