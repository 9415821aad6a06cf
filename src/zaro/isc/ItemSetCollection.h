#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "zaro/isc/IscFile.h"
#include "zaro/isc/IscOrder.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// The parts of a collection's tag, such as "chess-all-1200d".
struct IscTag {
    std::string dbName;
    std::string patternType;
    std::string settings;  ///< The minimum support as it was given: "1200" or "0.25".
    /// Also unspecified where the code names no order.
    IscOrderType order = IscOrderType::Unspecified;
    std::string orderCode;  ///< As it was given: "d", or empty.
};

/// What `ItemSetCollection::ConvertIscFile` makes of its input.
struct IscConversion {
    IscFileType outType = IscFileType::Binary;
    IscOrderType order = IscOrderType::Unspecified;
    bool translate = false;
    bool removeInput = false;
    ItemSetType assumedType = ItemSetType::None;  ///< For the memory estimate only.
};

/// An ordered sequence of candidate item sets, held in memory or streamed from its file. It owns
/// the file and the sets it has not handed out, and borrows the database.
class ItemSetCollection {
public:
    using Ptr = std::unique_ptr<ItemSetCollection>;

    /// An empty collection; type None stands for the database's.
    explicit ItemSetCollection(const Database* db, ItemSetType type = ItemSetType::None);
    /// The collection of an open file, which stands at its first set.
    ItemSetCollection(IscHeader header, IscFile::Ptr file);
    /// The facts and the loaded sets, without the file.
    Ptr Clone() const;

    // --- Names

    /// A code that names no order stands for the unspecified one, as a stored file may have it.
    static IscOrderType StringToIscOrderType(std::string_view code);
    /// The order that a run is to sort into: no code is the unspecified one, and any other code
    /// that names none is a failure, `unknown` and the code, with the codes that `key` takes.
    static IscOrderType RequireIscOrderType(std::string_view code, std::string_view key,
                                            std::string unknown);
    /// The same for the code that the collection name `name` ends in. The failure's context is
    /// the setting that gave the name ("iscname = chess-all-20w") and the codes allowed.
    static IscOrderType RequireIscOrderOfName(std::string_view code, std::string_view name,
                                              std::string_view setting);
    static std::string IscOrderTypeToString(IscOrderType order);
    /// The parts of a tag, also of a name that ends in a collection file's extension.
    static IscTag ParseTag(const std::string& tag);
    std::string GetTag() const;

    // --- Sorting by a comparator. Sets that tie come out in the reverse of their present order.

    static ItemSetComparator GetCompareFunction(IscOrderType order);
    static void MergeSort(std::span<ItemSetPtr> sets, ItemSetComparator goesBefore);

    // --- Finding, opening and writing. File type None goes by the extension.

    static bool CanRetrieveItemSetCollection(const std::string& name);
    static Ptr RetrieveItemSetCollection(const std::string& name, const Database& db, bool loadAll,
                                         IscFileType type = IscFileType::None);
    static Ptr OpenItemSetCollection(const std::string& filename, const std::string& path,
                                     const Database& db, bool loadAll,
                                     IscFileType type = IscFileType::None);
    /// The same without a database to check the sets against.
    static Ptr OpenItemSetCollection(const std::string& filename, const std::string& path,
                                     ItemSetType dataType, bool loadAll,
                                     IscFileType type = IscFileType::None);
    /// Completes the three parts of a collection file's path, and returns the whole.
    static std::string DeterminePathFileExt(std::string& path, std::string& filename,
                                            std::string& extension, IscFileType type);
    /// A streamed collection moves to the new file; one without a file takes it as its own.
    static void WriteItemSetCollection(ItemSetCollection& collection, const std::string& name,
                                       const std::string& path, IscFileType type);
    /// Writes into the candidate repository; an empty name stands for the tag.
    static void StoreItemSetCollection(ItemSetCollection& collection, const std::string& name,
                                       IscFileType type);

    // --- Collections larger than the memory cap

    static std::string ChunkPath(const std::string& base, uint32_t number);
    /// Writes the loaded sets as chunk `number` of `base`.
    static void SaveChunk(const ItemSetCollection& collection, const std::string& base,
                          uint32_t number, IscFileType type);
    /// Merges the sorted chunks of `inDir + name` into `outDir + name`, and then removes them.
    static void MergeChunks(const std::string& inDir, const std::string& outDir,
                            const std::string& name, uint32_t numChunks, IscFileType outType,
                            const Database& db, IscFileType chunkType);
    static void ConvertIscFile(const std::string& inDir, const std::string& inFile,
                               const std::string& outDir, const std::string& outFile,
                               const Database& db, const IscConversion& conversion);
    static void WriteBufferAdd(ItemSetPtr set, ItemSetList& buffer, size_t capacity, IscFile& file);
    static void WriteBufferFlush(ItemSetList& buffer, IscFile& file);

    // --- Facts

    const IscHeader& GetHeader() const { return mHeader; }
    const Database* GetDatabase() const { return mDatabase; }
    const std::string& GetDatabaseName() const { return mHeader.dbName; }
    const std::string& GetPatternType() const { return mHeader.patternType; }
    ItemSetType GetDataType() const { return mHeader.dataType; }
    size_t GetAlphabetSize() const;
    IscOrderType GetOrder() const { return mHeader.order; }
    /// The size of the whole collection, loaded or not.
    uint64_t GetNumItemSets() const { return mHeader.numSets; }
    // Both are 0 while they are not known.
    uint32_t GetMinSupport() const { return mHeader.minSupport.value_or(0); }
    uint32_t GetMaxSetLength() const { return mHeader.maxSetLength.value_or(0); }
    /// Whether the sets carry their number of rows beside their support, as binned data needs.
    bool HasSeparateRowCounts() const { return mHeader.hasSeparateRowCounts; }
    /// Null for a collection that lives only in memory.
    IscFile* GetFile() const { return mFile.get(); }

    void SetDatabaseName(std::string name) { mHeader.dbName = std::move(name); }
    void SetPatternType(std::string type) { mHeader.patternType = std::move(type); }
    void SetNumItemSets(uint64_t count) { mHeader.numSets = count; }
    void SetMinSupport(uint32_t support) { mHeader.SetMinSupport(support); }
    void SetMaxSetLength(uint32_t length) { mHeader.SetMaxSetLength(length); }
    void SetHasSeparateRowCounts(bool separate) { mHeader.hasSeparateRowCounts = separate; }
    void DetermineMinSupport();
    void DetermineMaxSetLength();

    // --- Handing out sets

    /// The next set in collection order, which is the caller's alone. Take no more than
    /// `GetNumItemSets()`. A loaded set leaves an empty slot, unless no file could bring it back
    /// after a `Rewind`: then the caller gets a copy.
    ItemSetPtr GetNextItemSet();
    /// Starts again at the first set.
    void Rewind();
    /// Makes `GetNextItemSet` read this many sets from the file at a time.
    void SetBatchSize(uint32_t size) { mBatchSize = size; }
    bool ScanPastSupport(uint32_t /*support*/) { return true; }
    bool ScanPastCandidate(uint64_t index);

    // --- The sets in memory

    const ItemSetList& GetLoadedItemSets() const { return mLoaded; }
    /// The loaded sets without the empty slots of those that have left.
    std::span<const ItemSetPtr> GetHeldItemSets() const {
        return std::span(mLoaded).subspan(mKeepsLoaded ? 0 : mCursor);
    }
    /// Reads the next sets of the file, once the loaded ones have been handed out or cleared.
    void LoadItemSets(uint64_t count);
    /// Brings the whole collection into memory, unless it is there. No set may have been taken.
    void LoadAll();
    /// The number of item sets stays as it was.
    void SetLoadedItemSets(ItemSetList sets);
    void ClearLoadedItemSets();
    /// Removes the loaded sets that equal the given ones, which stand in the same order.
    void RemoveOrderedSubset(std::span<const ItemSetPtr> sets);
    void SortLoaded(IscOrderType order);
    void MergeSort(ItemSetComparator goesBefore) { MergeSort(EditLoaded(), goesBefore); }
    /// Leaves sets that tie in their present order.
    void BubbleSort(ItemSetComparator goesBefore);
    void SortWithinItemSets();
    void RandomizeOrder();
    void TranslateForward(const ItemTranslator& translator);
    void TranslateBackward(const ItemTranslator& translator);

private:
    /// Creates the file's directory, and settles its encoding where the type is None.
    static IscFileType PrepareOutput(const std::string& path, IscFileType type);

    /// The held sets, to be changed. If they are the whole collection, a `Rewind` keeps the change.
    ItemSetList& EditLoaded();
    void NoteRead(uint64_t numSets);
    void MoveToFile(const std::string& path, IscFileType type);
    void AdoptFile(const std::string& path, IscFileType type);

    const Database* mDatabase;
    IscHeader mHeader;
    IscFile::Ptr mFile;
    uint64_t mNumReadFromFile = 0;
    uint32_t mBatchSize = 0;

    ItemSetList mLoaded;
    size_t mCursor = 0;
    bool mKeepsLoaded = false;  ///< Whether the loaded sets stay, and copies are handed out.
};

}  // namespace kav
