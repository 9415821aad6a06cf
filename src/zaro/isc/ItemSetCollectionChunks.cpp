// Chunk files and their merging.

#include <utility>

#include "qtils/FileHandle.h"
#include "qtils/ScratchDirectory.h"
#include "qtils/ScratchRegistry.h"
#include "zaro/isc/ChunkMerger.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr size_t kMaxChunksAtOnce = 20;

using Paths = std::vector<std::string>;

/// Halves the number of chunks. The given ones stay; the new ones are named after `base`.
Paths MergePairs(const Paths& chunks, const std::string& base, const Database& db,
                 IscFileType type) {
    const size_t numOutputs = (chunks.size() + 1) / 2;
    Print(" * Merging:\t\t %d chunks into %d (%d%%)\t\t\t\r", chunks.size(), numOutputs, 0);
    Paths outputs;
    uint32_t shown = 0;
    for (size_t i = 0; i + 1 < chunks.size(); i += 2) {
        outputs.push_back(Format("%s-d%d.isc-tmp", base, i / 2));
        ChunkMerger merger({&chunks[i], 2}, type, db, ChunkMerger::Ties::ToLast);
        merger.WriteTo(outputs.back(), type, [&](uint32_t percentage) {
            if (percentage <= shown) return;
            shown = percentage;
            Print(merger.IsUsedUp(0)   ? " * Merging:\t\t%d chunks into %d (%d%%)\t\t\t\r"
                  : merger.IsUsedUp(1) ? " * Merging:\t\t %d chunks into %d (%d%%)\t\t\t\r"
                                       : " * Merging:\t\t%d chunks into %d (%d%%) \t\t\r",
                  chunks.size(), numOutputs, percentage);
        });
        Print(" * Merging:\t\t%d chunks merged into %d.\t\t\t\r", chunks.size(), numOutputs);
    }
    if (chunks.size() % 2 == 1) outputs.push_back(chunks.back());
    return outputs;
}

void MergeAtOnce(const Paths& chunks, IscFileType chunkType, const Database& db, IscFile& output) {
    const auto showProgress = [&](uint32_t percentage) {
        Print(" * Merging:\t\t%d chunks into one KavIscFile (%d%%)\t\t\r", chunks.size(),
              percentage);
    };
    showProgress(0);
    ChunkMerger(chunks, chunkType, db, ChunkMerger::Ties::ToFirst).WriteTo(output, showProgress);
    Print(" * Merging:\t\tMerged %d chunks into one KavIscFile.\t\t\t", chunks.size());
}

/// The header fields that every chunk must share: a merged file tells one of each, by which its
/// sets are read and were sorted, and what they were counted in.
constexpr struct {
    std::string_view name;
    std::string (*text)(const IscHeader& header);
} kSharedFields[] = {
    {"sepRows",
     [](const IscHeader& header) { return std::to_string(header.hasSeparateRowCounts); }},
    {"iscOrder",
     [](const IscHeader& header) { return ItemSetCollection::IscOrderTypeToString(header.order); }},
    {"dbName", [](const IscHeader& header) { return header.dbName; }},
};

/// Before anything is written, so that a refusal leaves every chunk as it was.
void RequireSharedFields(const Paths& chunks, IscFileType type, const Database& db) {
    const auto headerOf = [&](const std::string& path) {
        return IscFile::Open(IscFile::CreateForReading(path, type, db.GetDataType()), path, &db)
            ->GetHeader();
    };
    const IscHeader first = headerOf(chunks.front());
    for (size_t number = 1; number < chunks.size(); ++number) {
        const IscHeader header = headerOf(chunks[number]);
        for (const auto& field : kSharedFields) {
            if (field.text(header) == field.text(first)) continue;
            throw OperationFailure(
                "MergeChunks", Format("Chunks that disagree on %s cannot be merged.", field.name),
                Format("%s has %s=%s, %s has %s=%s", chunks.front(), field.name, field.text(first),
                       chunks[number], field.name, field.text(header)));
        }
    }
}

void RemoveChunk(const std::string& path) {
    if (!FileUtils::RemoveFile(path)) {
        throw OperationFailure("MergeChunks", "Unable to clean up temporary chunk file.", path);
    }
}

/// Merges in rounds until few enough chunks are left. What the rounds make stays in a directory
/// of its own, so that the given chunks are whole whatever goes wrong.
void MergeInRounds(Paths chunks, IscFileType chunkType, const Database& db, IscFile& output) {
    const ScratchDirectory scratch(FileUtils::DirName(output.GetFileName()));
    for (uint32_t round = 0; chunks.size() > kMaxChunksAtOnce; ++round) {
        Paths merged =
            MergePairs(chunks, Format("%sround%d", scratch.GetPath(), round), db, chunkType);
        for (const std::string& chunk : chunks) {
            if (chunk.starts_with(scratch.GetPath()) && chunk != merged.back()) RemoveChunk(chunk);
        }
        chunks = std::move(merged);
    }
    MergeAtOnce(chunks, chunkType, db, output);
}

}  // namespace

std::string ItemSetCollection::ChunkPath(const std::string& base, uint32_t number) {
    return Format("%s-c%d.isc-tmp", base, number);
}

void ItemSetCollection::SaveChunk(const ItemSetCollection& collection, const std::string& base,
                                  uint32_t number, IscFileType type) {
    if (!collection.mHeader.maxSetLength) {
        throw OperationFailure("SaveChunk",
                               "Original ItemSetCollection does not have required MaxSetLength.");
    }
    if (!collection.mHeader.minSupport) {
        throw OperationFailure("SaveChunk",
                               "Original ItemSetCollection does not have required MinSup.");
    }
    const IscFile::Ptr file = IscFile::Create(type);
    file->OpenFile(ChunkPath(base, number), FileOpenType::Writable);
    file->WriteHeader(collection, collection.GetHeldItemSets().size());
    file->WriteLoadedItemSets(collection);
    file->CloseFile();
}

void ItemSetCollection::MergeChunks(const std::string& inDir, const std::string& outDir,
                                    const std::string& name, uint32_t numChunks,
                                    IscFileType outType, const Database& db,
                                    IscFileType chunkType) {
    if (numChunks == 0) throw OperationFailure("MergeChunks", "No chunks to merge.", inDir + name);
    Paths chunks;
    for (uint32_t number = 0; number < numChunks; ++number) {
        chunks.push_back(ChunkPath(inDir + name, number));
        IscFile::RequireFile(chunks.back());
    }
    RequireSharedFields(chunks, chunkType, db);
    PrepareOutput(outDir + name, outType);
    const IscFile::Ptr merged = IscFile::Create(outType);
    merged->OpenFile(outDir + name, FileOpenType::Writable);
    if (chunks.size() <= kMaxChunksAtOnce) {
        MergeAtOnce(chunks, chunkType, db, *merged);
    } else {
        MergeInRounds(chunks, chunkType, db, *merged);
    }
    // One step to an interruption, which then finds every chunk, or the merged file whole and no
    // chunk: what a run that has not begun or one that has finished leaves.
    const ScratchRegistry::Guard guard;
    merged->CloseFile();
    // The merged file is whole by now, so a chunk that stays fails the run without ending it.
    for (const std::string& chunk : chunks) {
        if (!FileUtils::RemoveFile(chunk))
            NoteFailure("could not remove " + DescribeFileError(chunk));
    }
}

void ItemSetCollection::WriteBufferAdd(ItemSetPtr set, ItemSetList& buffer, size_t capacity,
                                       IscFile& file) {
    if (buffer.size() + 1 >= capacity) WriteBufferFlush(buffer, file);
    buffer.push_back(std::move(set));
}

void ItemSetCollection::WriteBufferFlush(ItemSetList& buffer, IscFile& file) {
    file.WriteItemSets(buffer);
    buffer.clear();
}

}  // namespace kav
