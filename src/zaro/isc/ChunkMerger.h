#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "zaro/isc/ItemSetCollection.h"

namespace kav {

/// Merges a few sorted collection files into one, in the order and with the facts of the first,
/// but for those of the sets: their number, the smallest minimum support and the largest length.
/// It holds a small batch of each in memory, and changes none of them.
class ChunkMerger {
public:
    /// Which chunk's set is written first when two sets tie.
    enum class Ties { ToFirst, ToLast };

    ChunkMerger(std::span<const std::string> paths, IscFileType type, const Database& db,
                Ties ties);

    /// Call it once. `onProgress` hears the percentage of the sets written, whenever it grows.
    void WriteTo(const std::string& path, IscFileType type,
                 const std::function<void(uint32_t)>& onProgress);
    /// The same into a file opened for writing, which the caller closes to put it in place.
    void WriteTo(IscFile& file, const std::function<void(uint32_t)>& onProgress);

    bool IsUsedUp(size_t chunk) const { return !mChunks[chunk].head; }

private:
    struct Chunk {
        ItemSetCollection::Ptr collection;
        uint64_t numUnread = 0;
        ItemSetPtr head;  ///< Its first set that is not yet written.
        SortKey key{};    ///< Of the head.
    };

    ItemSetPtr TakeFirst();
    void Advance(Chunk& chunk) const;
    bool GoesBefore(const Chunk* a, const Chunk* b) const;

    Ties mTies;
    uint32_t mBatchSize;
    IscOrderType mOrder{};
    uint64_t mNumSets = 0;
    std::vector<Chunk> mChunks;
    std::vector<Chunk*> mQueue;  ///< The chunks that are not used up, by their heads.
};

}  // namespace kav
