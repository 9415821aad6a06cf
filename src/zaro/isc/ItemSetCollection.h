#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zaro/isc/IscTypes.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

class IscFile;

/// The parts of a collection's tag, such as "chess-all-1200d".
struct IscTag {
    std::string dbName;
    std::string patternType;
    std::string settings;  ///< The minimum support as it was given: "1200" or "0.25".
    IscOrderType order = IscOrderType::Unspecified;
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
    ~ItemSetCollection();
    Ptr Clone() const;

    // --- Names

    static IscOrderType StringToIscOrderType(std::string_view code);
    static std::string IscOrderTypeToString(IscOrderType order);
    static IscTag ParseTag(const std::string& tag);
    std::string GetTag() const;

    // --- Finding, opening and writing. File type None goes by the extension.

    static bool CanRetrieveItemSetCollection(const std::string& name);
    static Ptr RetrieveItemSetCollection(const std::string& name, const Database& db, bool loadAll,
                                         IscFileType type = IscFileType::None);
    static Ptr OpenItemSetCollection(const std::string& filename, const std::string& path,
                                     const Database& db, bool loadAll,
                                     IscFileType type = IscFileType::None);
    static void WriteItemSetCollection(ItemSetCollection& collection, const std::string& name,
                                       const std::string& path, IscFileType type);
    /// Writes into the candidate repository; an empty name stands for the tag.
    static void StoreItemSetCollection(ItemSetCollection& collection, const std::string& name,
                                       IscFileType type);

    // --- Collections larger than the memory cap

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

    // --- Facts

    const std::string& GetDatabaseName() const;
    const std::string& GetPatternType() const;
    ItemSetType GetDataType() const;
    size_t GetAlphabetSize() const;
    IscOrderType GetOrder() const;
    /// The size of the whole collection, loaded or not.
    uint64_t GetNumItemSets() const;
    // Both are 0 while they are not known.
    uint32_t GetMinSupport() const;
    uint32_t GetMaxSetLength() const;
    /// Whether the sets carry their number of rows beside their support, as binned data needs.
    bool HasSeparateRowCounts() const;
    /// Null for a collection that lives only in memory.
    IscFile* GetFile() const;

    void SetDatabaseName(std::string name);
    void SetPatternType(std::string type);
    void SetNumItemSets(uint64_t count);
    void SetMinSupport(uint32_t support);
    void SetMaxSetLength(uint32_t length);
    void SetHasSeparateRowCounts(bool separate);
    void DetermineMinSupport();
    void DetermineMaxSetLength();

    // --- Handing out sets

    /// The next set in collection order. Take no more than `GetNumItemSets()`.
    ItemSetPtr GetNextItemSet();
    /// Starts again at the first set.
    void Rewind();
    bool ScanPastSupport(uint32_t support);
    bool ScanPastCandidate(uint64_t index);

    // --- The sets in memory

    const ItemSetList& GetLoadedItemSets() const;
    void LoadItemSets(uint64_t count);
    /// The number of item sets stays as it was.
    void SetLoadedItemSets(ItemSetList sets);
    void ClearLoadedItemSets();
    /// Removes the loaded sets that equal the given ones, which stand in the same order.
    void RemoveOrderedSubset(std::span<const ItemSetPtr> sets);
    void SortLoaded(IscOrderType order);
    void SortWithinItemSets();
    void RandomizeOrder();
    void TranslateForward(const ItemTranslator& translator);
    void TranslateBackward(const ItemTranslator& translator);
};

}  // namespace kav
