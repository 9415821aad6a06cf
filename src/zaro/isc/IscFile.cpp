/*
 * Holds what the collection formats share: choosing a format, opening and closing files, and the
 * steps around the virtual methods for headers and records. For reading, a file is given its
 * preferred type and its database, then opened, and its header is read; from then on the
 * collection owns it and asks it for sets. For writing, the file is opened, missing header figures
 * are determined, header and sets are written, and closing commits the result. The header and the
 * alphabet bound stay in the object, and each record is checked against them.
 */
#include "zaro/isc/IscFile.h"

#include <algorithm>
#include <cerrno>

#include "qtils/LineScanner.h"
#include "qtils/Word.h"
#include "qtils/logger/Logger.h"
#include "zaro/isc/BinaryKavIscFile.h"
#include "zaro/isc/FimiIscFile.h"
#include "zaro/isc/ItemSetCollection.h"
#include "zaro/isc/KavIscFile.h"

namespace kav {
namespace {

constexpr Word<IscFileType> kExtensions[] = {
    {"fi", IscFileType::Fimi},  {"fimi", IscFileType::Fimi},   {"dat", IscFileType::Fimi},
    {"isc", IscFileType::Text}, {"bisc", IscFileType::Binary},
};

constexpr Word<IscFileType> kWrittenExtensions[] = {{"isc", IscFileType::Text},
                                                    {"bisc", IscFileType::Binary}};

// Kept out of kExtensions, so CreateForReading does not recognise a temporary file by its path and
// needs its type passed in.
constexpr Word<IscFileType> kTemporaryExtensions[] = {{"isc-tmp", IscFileType::Text},
                                                      {"bisc-tmp", IscFileType::Binary}};

constexpr Word<IscFileType> kConvertedExtensions[] = {
    {"isc", IscFileType::Text},
    {"bisc", IscFileType::Binary},
    {"isc-tmp", IscFileType::Text},
    {"bisc-tmp", IscFileType::Binary},
};

constexpr Word<IscFileType> kAlreadyOpened[] = {
    {"FimiIscFile already opened a file...", IscFileType::Fimi},
    {"KavIscFile already opened a file...", IscFileType::Text},
    {"BinaryKavIscFile already opened a file...", IscFileType::Binary},
};

}  // namespace

IscFile::Ptr IscFile::Create(IscFileType type) {
    switch (type) {
        case IscFileType::Fimi: return std::make_unique<FimiIscFile>();
        case IscFileType::Text: return std::make_unique<KavIscFile>();
        case IscFileType::Binary: return std::make_unique<BinaryKavIscFile>();
        default:
            throw OperationFailure("Create",
                                   "That's a pretty weird ISC file type you got there, dude...",
                                   "collections are written as isc or bisc");
    }
}

IscFile::Ptr IscFile::CreateForReading(const std::string& path, IscFileType type,
                                       ItemSetType dataType) {
    RequireFile(path);
    // A given type wins over the extension. Without a dot, rfind returns npos, and npos + 1 is 0,
    // so the whole path is looked up.
    if (type == IscFileType::None) type = ExtToType(path.substr(path.rfind('.') + 1));
    if (type == IscFileType::None) {
        throw OperationFailure("OpenItemSetCollection", "Unknown itemset collection encoding.",
                               path);
    }
    Ptr file = Create(type);
    file->SetPreferredDataType(dataType);
    return file;
}

void IscFile::RequireFile(const std::string& path) {
    if (!FileUtils::FileExists(path)) {
        throw OperationFailure("OpenItemSetCollection",
                               "Item Set Collection file does not seem to exist: " + path);
    }
}

IscFileType IscFile::StringToType(std::string_view name) {
    const std::string_view extension = name.substr(name.rfind('.') + 1);
    return FindWord(kTemporaryExtensions, extension).value_or(ExtToType(extension));
}

std::string IscFile::TagOfName(const std::string& name) {
    // Only a known extension is cut off: "run-1.5" ends in "5", which is no type, so it stays
    // whole.
    return StringToType(name) == IscFileType::None ? name : FileUtils::ExtractFileName(name);
}

IscFileType IscFile::ExtToType(std::string_view extension) {
    return FindWord(kExtensions, extension).value_or(IscFileType::None);
}

std::optional<IscFileType> IscFile::RequireWrittenType(std::string_view word,
                                                       std::string_view key) {
    if (word.empty()) return std::nullopt;
    return RequireWord(kWrittenExtensions, word, key, "Unknown collection file type: ");
}

IscFileType IscFile::RequireReadType(std::string_view word, std::string_view key) {
    return RequireWord(kExtensions, word, key, "Unknown collection file type: ");
}

IscFileType IscFile::RequireConvertedType(std::string_view word, std::string_view key) {
    return RequireWord(kConvertedExtensions, word, key, "Unknown collection file type: ");
}

std::string IscFile::TypeToExt(IscFileType type) {
    const std::string_view extension = TextOf(kExtensions, type);
    if (extension.empty()) {
        throw OperationFailure("TypeToExt",
                               "That's a pretty weird IscFileType you got there, dude...",
                               "collections are written as isc or bisc");
    }
    return std::string(extension);
}

uint64_t IscFile::GetFileSize() const {
    // Position and remainder add up to the whole size wherever the reader stands: 100 bytes read
    // and 900 left make 1000. A file being written has its size so far.
    if (mReader) return mReader->Tell().offset + mReader->BytesLeft();
    if (mWriter) return mWriter->Tell();
    throw OperationFailure("GetFileSize",
                           "Unable to retrieve file size - file error or not opened.");
}

void IscFile::SetDatabase(const Database* db) {
    mDatabase = db;
    // Without a database, items are only held to the general limit.
    mAlphabetBound = db ? db->GetAlphabetBound() : kMaxAlphabetSize;
}

void IscFile::OpenFile(const std::string& name, FileOpenType mode) {
    if (IsOpen()) throw OperationFailure("OpenFile", "Filehandle already open", mFileName);
    const std::string openFailure = "OpenFile - Unable to open file";
    if (mode == FileOpenType::Readable || mode == FileOpenType::BinaryReadable) {
        mReader.emplace(name, openFailure);
    } else {
        // The text given to the writer is meant for its later failures, so a failure to open gets
        // the message for opening and keeps its own context.
        try {
            mWriter.emplace(name, GetType() == IscFileType::Binary
                                      ? "WriteItemSet - Error writing ItemSet"
                                      : "WriteItemSet - Error writing ItemSets");
        } catch (const Failure& failure) {
            throw Failure(openFailure, failure.GetContext());
        }
    }
    mFileName = name;
}

void IscFile::CloseFile() {
    // Commit must come before the writer is destroyed. If it throws, the writer and the name are
    // still there.
    if (mWriter) mWriter->Commit();
    mWriter.reset();
    mReader.reset();
    mFileName.clear();
}

bool IscFile::Delete() {
    // A file that is still being written is not on disk under its name.
    const bool removed = mWriter || FileUtils::RemoveFile(mFileName);
    const int error = errno;  // Closing must not change the reason that removing failed.
    // Dropping the writer first keeps CloseFile from committing the unfinished file.
    mWriter.reset();
    CloseFile();
    errno = error;
    return removed;
}

// --- Reading

ItemSetCollection::Ptr IscFile::Open(Ptr file, const std::string& name, const Database* db) {
    if (file->IsOpen()) {
        const std::string_view text =
            db ? "File already open." : TextOf(kAlreadyOpened, file->GetType());
        throw OperationFailure("Open", text, file->mFileName);
    }
    // Header readers consult the database for its alphabet and bin sizes, so it must be set before
    // they run.
    file->SetDatabase(db);
    file->OpenFile(name, FileOpenType::Readable);
    file->ReadFileHeader();
    // The file keeps its own header for checking records, while the collection's copy names the
    // type in which the sets are built.
    IscHeader header = file->mHeader;
    header.dataType = file->mPreferredType;
    return std::make_unique<ItemSetCollection>(std::move(header), std::move(file));
}

ItemSetCollection::Ptr IscFile::Read(Ptr file, const std::string& name, const Database* db) {
    ItemSetCollection::Ptr collection = Open(std::move(file), name, db);
    collection->LoadItemSets(collection->GetNumItemSets());
    return collection;
}

void IscFile::ReadItemSets(uint64_t count, ItemSetList& sets) {
    constexpr uint64_t kShortestRecord = 3;
    // The count may be far too large for the file, so the bytes left limit the reservation: a
    // count of a billion with 3000 bytes left reserves 1000 places.
    sets.reserve(sets.size() + std::min(count, Reader().BytesLeft() / kShortestRecord));
    for (uint64_t i = 0; i < count; ++i) sets.push_back(ReadNextItemSet());
}

void IscFile::ScanForIscProperties(IscHeader& header) {
    // The number of sets must be known and the reader must be at the first record. One missing
    // figure is enough for a full pass, but a figure already stated is kept. With no sets, the
    // minimum support stays unknown and the length becomes 0.
    if (header.minSupport && header.maxSetLength) return;
    const LineReader::Position start = Reader().Tell();
    std::optional<uint32_t> minSupport;
    uint32_t maxSetLength = 0;
    for (uint64_t i = 0; i < header.numSets; ++i) {
        const ItemSetPtr set = ReadNextItemSet();
        minSupport = std::min(minSupport.value_or(set->support), set->support);
        maxSetLength = std::max(maxSetLength, set->GetLength());
    }
    Reader().Seek(start);
    if (!header.minSupport) header.minSupport = minSupport;
    if (!header.maxSetLength) header.maxSetLength = maxSetLength;
}

void IscFile::CheckEnd() {
    // The flag outlives RewindFile, so the warning comes once per file object, however often its
    // sets are read.
    if (mWarnedOfSurplus || !HasMoreRecords()) return;
    const std::string surplus =
        Format("the number of sets is %lu, but more records follow", mHeader.numSets);
    if (mRefusesSurplus) {
        throw Error("ReadNextItemSet", "Records beyond the number of sets would be lost.", surplus);
    }
    Logger::LogWarning(Format("%s: %s; ignoring those", FileUtils::BaseName(mFileName), surplus));
    mWarnedOfSurplus = true;
}

void IscFile::RewindFile() {
    if (!mReader) return;
    mReader->Rewind();
    // Reading the header again brings the reader back to the first record, so ReadFileHeader has
    // to be repeatable.
    ReadFileHeader();
}

std::pair<uint32_t, uint32_t> IscFile::ReadVersion(std::string_view magic) {
    LineScanner scanner(ReadLine(), Reader());
    std::optional<uint32_t> major;
    std::optional<uint32_t> minor;
    // Each step runs only if the one before succeeded, so a minor number implies a major one.
    // "binkavfis-1.2" gives 1 and 2.
    if (scanner.Take(magic) && scanner.Take("-")) major = scanner.TakeNumber<uint32_t>();
    if (major && scanner.Take(".")) minor = scanner.TakeNumber<uint32_t>();
    if (!minor) throw Error("ReadFileHeader", Format("Can only read %s files.", magic));
    return {*major, *minor};
}

Failure IscFile::Error(std::string_view operation, std::string_view message,
                       std::string_view detail) {
    return Reader().Error(OperationFailure(operation, message).what(), detail);
}

void IscFile::CheckRowCounts(std::string_view message) {
    // With bin sizes, support and row count can differ, and a file that stores one number cannot
    // give both. The reverse, separate counts for a database without bin sizes, is accepted.
    if (mDatabase && mDatabase->HasBinSizes() && !mHeader.hasSeparateRowCounts) {
        throw Error("ReadFileHeader", message);
    }
}

ItemSetPtr IscFile::CreateSet(uint32_t support, uint32_t numRows) {
    // Translation happens in place and before the check, as the bound applies to the database's
    // codes. mItems must therefore be filled afresh for each call.
    for (Item& item : mItems) {
        if (mTranslator) item = Translate(item);
        CheckItem(item);
    }
    ItemSetPtr set = ItemSet::Create(mPreferredType, mItems, mAlphabetBound,
                                     {.support = support, .numOccs = numRows});
    const uint32_t length = set->GetLength();
    CheckLength(length);
    // The list can be longer than the set made from it. If 3 values gave a set of 2, mItems is
    // refilled to match the set.
    if (length != mItems.size()) set->GetValuesIn(mItems);
    SetStdLength(*set);
    return set;
}

Item IscFile::Translate(Item value) {
    try {
        return mTranslator->GetCode(value);
    } catch (const Failure& failure) {
        throw Reader().Error(failure.what(), failure.GetContext());
    }
}

void IscFile::RefuseItem(Item item) {
    throw Error("ReadNextItemSet", "Item set does not fit the database.",
                Format("item %d is beyond the alphabet", item));
}

// May be called only when the header has a maximum, since it is read here without a test.
void IscFile::RefuseLength(uint32_t length) {
    throw Error("ReadNextItemSet", "Item set is longer than the header allows.",
                Format("%d items, at most %d announced", length, *mHeader.maxSetLength));
}

// --- Writing

void IscFile::WriteItemSetCollection(ItemSetCollection& collection, const std::string& name) {
    StartWriting(collection, name, collection.GetNumItemSets());
    for (uint64_t i = 0; i < collection.GetNumItemSets(); ++i) {
        const ItemSetPtr set = collection.GetNextItemSet();
        // Throwing skips CloseFile, so the partial file is not committed.
        if (!set) throw OperationFailure("WriteItemSetCollection", "Error writing ItemSets", name);
        WriteItemSet(*set);
    }
    CloseFile();
}

void IscFile::WriteLoadedItemSetCollection(ItemSetCollection& collection, const std::string& name) {
    // Announces the number of sets held in memory, since those are the ones that
    // WriteLoadedItemSets writes.
    StartWriting(collection, name, collection.GetHeldItemSets().size());
    WriteLoadedItemSets(collection);
    CloseFile();
}

void IscFile::WriteLoadedItemSets(const ItemSetCollection& collection) {
    Writer("WriteLoadedItemSets");
    WriteItemSets(collection.GetHeldItemSets());
}

void IscFile::WriteItemSets(std::span<const ItemSetPtr> sets) {
    for (size_t i = 0; i < sets.size(); ++i) {
        PrefetchAhead(sets, i);
        WriteItemSet(*sets[i]);
    }
}

void IscFile::StartWriting(ItemSetCollection& collection, const std::string& name,
                           uint64_t numSets) {
    OpenFile(name, FileOpenType::Writable);
    // AdoptHeader refuses a header without these two figures, so they are determined before the
    // header is written.
    if (!collection.GetHeader().minSupport) collection.DetermineMinSupport();
    if (!collection.GetHeader().maxSetLength) collection.DetermineMaxSetLength();
    WriteHeader(collection, numSets);
}

void IscFile::AdoptHeader(const ItemSetCollection& collection, uint64_t numSets) {
    const std::string& path = Writer("WriteHeader").GetPath();
    mHeader = collection.GetHeader();
    // The caller's number replaces the collection's. ChunkMerger passes its first chunk with the
    // total of all chunks, so chunks of 100 and 50 sets give 150.
    mHeader.numSets = numSets;
    if (!mHeader.minSupport) {
        throw OperationFailure("WriteHeader", "No minimum support available", path);
    }
    if (!mHeader.maxSetLength) {
        throw OperationFailure("WriteHeader", "No maximum set length available", path);
    }
}

}  // namespace kav
