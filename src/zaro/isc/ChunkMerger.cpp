#include "zaro/isc/ChunkMerger.h"

#include <algorithm>
#include <limits>

#include "zaro/Zaro.h"

namespace kav {
namespace {

/// An equal share of the memory that is left. The files buffer for themselves, so larger batches
/// would only push each other out of the cache.
uint32_t BatchSize(const Database& db, size_t numBatches) {
    constexpr uint64_t kLargestBatch = 64;
    constexpr uint64_t kSlotBytes = 12;
    const uint64_t budget = Zaro::GetRemainingMaxMemUse() / (ItemSet::MemUsage(db) + kSlotBytes);
    return std::clamp<uint64_t>((budget + numBatches - 1) / numBatches, 1, kLargestBatch);
}

}  // namespace

ChunkMerger::ChunkMerger(std::span<const std::string> paths, IscFileType type, const Database& db,
                         Ties ties)
    : mTies(ties), mBatchSize(BatchSize(db, paths.size() + 1)) {
    uint32_t maxSetLength = 0;
    // Every set of a chunk has at least its support, so the merged sets have the smallest; one
    // that is not known (0) leaves it not known.
    uint32_t minSupport = std::numeric_limits<uint32_t>::max();
    for (const std::string& path : paths) {
        IscFile::Ptr file = IscFile::CreateForReading(path, type, db.GetDataType());
        file->RefuseSurplusRecords();  // Chunks are removed once they are merged.
        ItemSetCollection::Ptr collection = IscFile::Open(std::move(file), path, &db);
        const uint64_t numSets = collection->GetNumItemSets();
        collection->SetBatchSize(mBatchSize);
        maxSetLength = std::max(maxSetLength, collection->GetMaxSetLength());
        minSupport = std::min(minSupport, collection->GetMinSupport());
        mNumSets += numSets;
        mChunks.push_back({.collection = std::move(collection), .numUnread = numSets});
    }
    ItemSetCollection& first = *mChunks.front().collection;
    mOrder = first.GetOrder();

    for (Chunk& chunk : mChunks) {
        Advance(chunk);
        if (chunk.head) mQueue.push_back(&chunk);
    }
    std::ranges::sort(mQueue, [&](const Chunk* a, const Chunk* b) { return GoesBefore(a, b); });
    first.SetMaxSetLength(maxSetLength);
    first.SetMinSupport(minSupport);
}

void ChunkMerger::WriteTo(const std::string& path, IscFileType type,
                          const std::function<void(uint32_t)>& onProgress) {
    const IscFile::Ptr file = IscFile::Create(type);
    file->OpenFile(path, FileOpenType::Writable);
    WriteTo(*file, onProgress);
    file->CloseFile();
}

void ChunkMerger::WriteTo(IscFile& file, const std::function<void(uint32_t)>& onProgress) {
    file.WriteHeader(*mChunks.front().collection, mNumSets);
    ItemSetList buffer;
    uint64_t shown = 0;
    for (uint64_t numWritten = 1; !mQueue.empty(); ++numWritten) {
        ItemSetCollection::WriteBufferAdd(TakeFirst(), buffer, mBatchSize, file);
        if (100 * numWritten >= (shown + 1) * mNumSets) {
            shown = 100 * numWritten / std::max(mNumSets, numWritten);
            onProgress(static_cast<uint32_t>(shown));
        }
    }
    ItemSetCollection::WriteBufferFlush(buffer, file);
}

ItemSetPtr ChunkMerger::TakeFirst() {
    Chunk* const chunk = mQueue.front();
    ItemSetPtr set = std::move(chunk->head);
    Advance(*chunk);
    if (!chunk->head) {
        mQueue.erase(mQueue.begin());
        return set;
    }
    // A chunk tends to stay in front for a while, so this is mostly one comparison.
    for (size_t i = 1; i < mQueue.size() && GoesBefore(mQueue[i], chunk); ++i) {
        std::swap(mQueue[i - 1], mQueue[i]);
    }
    return set;
}

void ChunkMerger::Advance(Chunk& chunk) const {
    if (chunk.numUnread == 0) return;
    --chunk.numUnread;
    chunk.head = chunk.collection->GetNextItemSet();
    chunk.key = SortKeyOf(mOrder, *chunk.head);
}

bool ChunkMerger::GoesBefore(const Chunk* a, const Chunk* b) const {
    if (const auto keys = a->key <=> b->key; keys != 0) return keys < 0;
    if (const int rest = CompareBeyondKey(mOrder, *a->head, *b->head); rest != 0) return rest < 0;
    return mTies == Ties::ToFirst ? a < b : b < a;
}

}  // namespace kav
