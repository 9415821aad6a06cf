#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "qtils/LineReader.h"
#include "zaro/db/Database.h"
#include "zaro/isc/IscHeader.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

class ItemSetCollection;

/// A collection file in one of its encodings. It is read with `Open` or `Read`, and written whole
/// or with `OpenFile`, `WriteHeader`, `WriteItemSet` and `CloseFile`. A written file appears under
/// its name only when it is closed; destroying the object before that discards it.
class IscFile {
public:
    using Ptr = std::unique_ptr<IscFile>;

    virtual ~IscFile() = default;

    static Ptr Create(IscFileType type);
    /// The object that can read this file, which must exist. Type None goes by the extension.
    static Ptr CreateForReading(const std::string& path, IscFileType type, ItemSetType dataType);
    static void RequireFile(const std::string& path);

    /// Goes by the text after the last ".", and also knows "isc-tmp" and "bisc-tmp".
    static IscFileType StringToType(std::string_view name);
    static IscFileType ExtToType(std::string_view extension);
    /// The name without the extension of a collection file, where it ends in one: the tag that
    /// "chess-all-2000d.bisc" names is "chess-all-2000d".
    static std::string TagOfName(const std::string& name);
    /// The type that the setting `key` asks collections to be written in: "isc" or "bisc", or
    /// nothing when the word is empty. Any other word is refused, with the words allowed.
    static std::optional<IscFileType> RequireWrittenType(std::string_view word,
                                                         std::string_view key);
    /// The type of the extension `word` of a file to read: a collection or a pattern file.
    /// Any other word is refused, with the words allowed.
    static IscFileType RequireReadType(std::string_view word, std::string_view key);
    /// The same for a file that a conversion writes: a collection, or a chunk of one.
    static IscFileType RequireConvertedType(std::string_view word, std::string_view key);
    static std::string TypeToExt(IscFileType type);

    virtual IscFileType GetType() const = 0;
    /// The full path; empty while closed.
    const std::string& GetFileName() const { return mFileName; }
    uint64_t GetFileSize() const;

    /// The sets that are read must fit this database, which may be null.
    void SetDatabase(const Database* db);
    const Database* GetDatabase() const { return mDatabase; }
    /// The representation of the sets that are read.
    void SetPreferredDataType(ItemSetType type) { mPreferredType = type; }
    ItemSetType GetPreferredDataType() const { return mPreferredType; }
    /// For a file that holds item values where the database holds codes: translates on reading.
    void SetItemTranslator(const ItemTranslator* translator) { mTranslator = translator; }

    /// For a file that will be removed or replaced once it is read: records beyond the header's
    /// count, which otherwise draw a warning, are a failure.
    void RefuseSurplusRecords() { mRefusesSurplus = true; }

    void OpenFile(const std::string& name, FileOpenType mode);
    bool IsOpen() const { return mReader || mWriter; }
    void CloseFile();
    /// Closes the file and removes it from disk; false when it could not be removed, with `errno`
    /// telling why.
    bool Delete();

    // --- Reading

    // The collection that the file describes, which takes the file over. `Open` streams the sets
    // and `Read` loads them all.
    static std::unique_ptr<ItemSetCollection> Open(Ptr file, const std::string& name,
                                                   const Database* db);
    static std::unique_ptr<ItemSetCollection> Read(Ptr file, const std::string& name,
                                                   const Database* db);

    virtual void ReadFileHeader() = 0;
    virtual ItemSetPtr ReadNextItemSet() = 0;
    /// Appends the next `count` sets.
    void ReadItemSets(uint64_t count, ItemSetList& sets);
    /// Completes a header that lacks the minimum support or the maximum length, from the sets.
    /// The file stands at its first set, before and after.
    void ScanForIscProperties(IscHeader& header);
    /// Looks for surplus records. The file stands behind the last set that its header counts.
    void CheckEnd();
    /// Goes back to the first set.
    void RewindFile();

    // --- Writing

    // Each writes and closes a whole file: the first takes the collection's sets one by one, the
    // second leaves the loaded ones where they are.
    void WriteItemSetCollection(ItemSetCollection& collection, const std::string& name);
    virtual void WriteLoadedItemSetCollection(ItemSetCollection& collection,
                                              const std::string& name);

    virtual void WriteHeader(const ItemSetCollection& collection, uint64_t numSets) = 0;
    virtual void WriteItemSet(const ItemSet& set) = 0;
    void WriteItemSets(std::span<const ItemSetPtr> sets);
    virtual void WriteLoadedItemSets(const ItemSetCollection& collection);

protected:
    // Both fail in the name of the operation when the file is not open that way.
    LineReader& Reader(std::string_view operation = "ReadNextItemSet") {
        if (!mReader) throw OperationFailure(operation, "File not opened.");
        return *mReader;
    }
    FileWriter& Writer(std::string_view operation = "WriteItemSet") {
        if (!mWriter) throw OperationFailure(operation, "No file handle open");
        return *mWriter;
    }

    static constexpr std::string_view kEndOfFile = "ReadLine - Error while reading file";

    std::string_view ReadLine() { return Reader().RequireLine(kEndOfFile); }
    /// Reads a first line "`magic`-major.minor".
    std::pair<uint32_t, uint32_t> ReadVersion(std::string_view magic);
    /// The failure "operation - message" at the present place in the file.
    Failure Error(std::string_view operation, std::string_view message,
                  std::string_view detail = {});
    /// A binned database needs the row counts.
    void CheckRowCounts(
        std::string_view message = "Reading a non-binned ISC for a binned-Database, that's odd.");

    /// The set of `mItems`, which may come in any order and may repeat.
    ItemSetPtr CreateSet(uint32_t support, uint32_t numRows);
    /// Made from the set, as everywhere else, so that a set read back from a chunk file keeps its
    /// place in a sorted collection.
    void SetStdLength(ItemSet& set) const {
        if (mDatabase && mDatabase->GetStdLengths().size() >= mAlphabetBound) {
            mDatabase->CalcStdLength(set);
        }
    }
    void CheckItem(Item item) {
        if (item >= mAlphabetBound) RefuseItem(item);
    }
    void CheckLength(uint32_t length) {
        if (mHeader.maxSetLength && length > *mHeader.maxSetLength) RefuseLength(length);
    }

    /// Makes the collection's facts those of the file that is about to be written.
    void AdoptHeader(const ItemSetCollection& collection, uint64_t numSets);

    IscHeader mHeader;
    std::vector<Item> mItems;  ///< Of the record at hand.
    size_t mAlphabetBound = kMaxAlphabetSize;
    const ItemTranslator* mTranslator = nullptr;

private:
    /// May move on in the file.
    virtual bool HasMoreRecords() = 0;

    void StartWriting(ItemSetCollection& collection, const std::string& name, uint64_t numSets);
    Item Translate(Item value);
    [[noreturn]] void RefuseItem(Item item);
    [[noreturn]] void RefuseLength(uint32_t length);

    std::string mFileName;
    std::optional<LineReader> mReader;
    std::optional<FileWriter> mWriter;
    const Database* mDatabase = nullptr;
    ItemSetType mPreferredType = ItemSetType::None;
    bool mRefusesSurplus = false;
    bool mWarnedOfSurplus = false;
};

}  // namespace kav
