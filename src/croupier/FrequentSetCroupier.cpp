/*
 * Mines frequent sets to memory within the memory cap, spilling to files when they do not fit, and
 * turns a tag or settings into the pattern type, support and order to mine. A run starts in
 * MinePatternsToMemory, and the miner then hands over its sets through the two callbacks. Each
 * full buffer becomes a sorted chunk file, while the last sets stay in mLastCollection. If no
 * chunk was written, that collection is the result; otherwise it becomes the final chunk and the
 * merged file is opened instead. InitOnline must have set mDatabase before any callback arrives.
 */
#include "croupier/FrequentSetCroupier.h"

#include <algorithm>

#include "qtils/Config.h"
#include "qtils/FileHandle.h"
#include "qtils/FileUtils.h"
#include "qtils/ScopedValue.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/IscFile.h"

namespace kav {
namespace {

/// The place of a set in the buffer, and its key and second place while the buffer is sorted.
constexpr uint64_t kBytesPerBufferSlot = 48;
// The floor for a budget that is nearly or wholly used up: a buffer that held a handful of sets
// would leave a chunk file for each handful.
constexpr uint64_t kMinBufferCapacity = 4096;

}  // namespace

FrequentSetCroupier::FrequentSetCroupier() = default;
FrequentSetCroupier::~FrequentSetCroupier() = default;

FrequentSetCroupier::FrequentSetCroupier(const Config& config) : Croupier(config) {
    if (config.KeyExists("iscname")) {
        // A tag takes precedence: the keys for its separate parts are not read at all. Configure
        // is not virtual, so this runs the version of this class, and a derived class has to add
        // its own checks after this constructor.
        Configure(config.Read<std::string>("iscname"), "iscname");
        return;
    }
    mDatabaseName = config.Read<std::string>("dbname");
    mNameSetting = "isctype = " + config.Read<std::string>("isctype");
    mPatternType = config.Read<std::string>("isctype");
    if (mPatternType == "cls") mPatternType = "closed";
    mMinSupport = MinSupport::FromConfig(config);
    mOrder = ItemSetCollection::RequireIscOrderType(config.Read<std::string>("iscorder"),
                                                    "iscorder", "Unknown order: ");
}

void FrequentSetCroupier::Configure(const std::string& tag, std::string_view key) {
    const IscTag parts = ItemSetCollection::ParseTag(tag);
    mNameSetting = Format("%s = %s", key, tag);
    mDatabaseName = parts.dbName;
    mPatternType = parts.patternType == "cls" ? "closed" : parts.patternType;
    mMinSupport = MinSupport::FromTag(parts.settings, tag);
    // The mined sets are sorted by the code, and their file is named by it.
    mOrder = ItemSetCollection::RequireIscOrderOfName(parts.orderCode, tag, mNameSetting);
    // A name that ends in the extension of a written type chooses that type, as in a compression.
    const IscFileType named = IscFile::StringToType(tag);
    // The name overrides a store type taken from the settings. Any other ending leaves mStoreType
    // as it was, possibly empty.
    if (named == IscFileType::Text || named == IscFileType::Binary) mStoreType = named;
}

std::string FrequentSetCroupier::BuildOutputFilename() const {
    // This tests the optional itself, not GetStoreType(): when no type was asked for, the name
    // ends in "isc", although GetStoreType() would answer Binary.
    return Format("%s-%s-%s%s.%s", mDatabaseName, mPatternType, mMinSupport.ToString(),
                  ItemSetCollection::IscOrderTypeToString(mOrder),
                  mStoreType == IscFileType::Binary ? "bisc" : "isc");
}

const Database& FrequentSetCroupier::ProvideDatabase(const Database* db, const std::string& name) {
    if (db != nullptr) return *db;
    // The database is kept in a member because callers hold references to it beyond this call. A
    // later call without a database replaces it, which ends the references handed out before.
    mOwnDatabase = Database::RetrieveDatabase(name);
    mOwnDatabase->FillAlphabetGaps();
    return *mOwnDatabase;
}

uint32_t FrequentSetCroupier::GetAbsoluteMinSupport(const Database& db) const {
    return mMinSupport.GetAbsolute(db.GetNumTransactions());
}

size_t FrequentSetCroupier::GetBufferCapacity(uint32_t setMemUsage, uint64_t spareBytes) {
    // With a budget of 200,000,000 bytes and sets of 152 bytes, each set costs 152 + 48 = 200
    // bytes and the capacity is 1,000,000. A budget of 0 gives 4096, which then exceeds the cap.
    const uint64_t budget = Zaro::GetRemainingMaxMemUse() + spareBytes;
    return std::max(budget / (setMemUsage + kBytesPerBufferSlot), kMinBufferCapacity);
}

void FrequentSetCroupier::Publish(const std::string& from, const std::string& to,
                                  const std::string& failure) {
    if (!FileUtils::FileMove(from, to)) throw Failure(failure, DescribeFileError(to));
}

ItemSetCollection::Ptr FrequentSetCroupier::MinePatternsToMemory(const Database* db) {
    PrintAbove(mQuietLevel, " * Mining:\t\tin progress...\r");
    // The count is reset before mining because it decides below whether the result is in memory or
    // in chunk files. MineOnline has to end with the callback for the last sets, which fills
    // mLastCollection for both cases.
    mNumChunks = 0;
    InitOnline(ProvideDatabase(db, mDatabaseName));
    MineOnline();
    ItemSetCollection::Ptr result = mNumChunks == 0 ? std::move(mLastCollection) : MergeChunks();
    PrintAbove(mQuietLevel, "\r * Mining:\t\tFinished mining %lu ItemSets.\t\n",
               result->GetNumItemSets());
    return result;
}

void FrequentSetCroupier::MinerIsErVolVanCBFunc(ItemSetList sets) {
    // Taken before SaveChunk raises mNumChunks, so that all messages for this chunk show the same
    // number, counted from 1.
    const uint32_t number = mNumChunks + 1;
    PrintAbove(1, " * Mining:\t\tSorting chunk #%d             \r", number);
    const ItemSetCollection::Ptr chunk = MakeCollection(std::move(sets));
    PrintAbove(1, " * Mining:\t\tStoring chunk #%d             \r", number);
    SaveChunk(*chunk);
    PrintAbove(1, " * Mining:\t\tStored chunk #%d%s\r", number, mChunkStoredNote);
}

void FrequentSetCroupier::MinerIsErMooiKlaarMeeCBFunc(ItemSetList sets) {
    if (mNumChunks > 0) {
        PrintAbove(1, " * Mining:\t\tSorting chunk #%d             \r", mNumChunks + 1);
    } else {
        PrintAbove(1, " * Mining:\t\tSorting sets...            \r");
    }
    // Even when earlier chunks exist, the last sets are only sorted and held here; MergeChunks
    // writes them out.
    mLastCollection = MakeCollection(std::move(sets));
    if (mNumChunks == 0) PrintAbove(1, " * Mining:\t\tFinished.                          \r");
}

void FrequentSetCroupier::SetIscProperties(ItemSetCollection& collection) {
    collection.SetDatabaseName(mDatabaseName);
    collection.SetPatternType(mPatternType);
    // The collection gets the absolute support, worked out from the database of this run, even
    // where the tag gave it in another form.
    collection.SetMinSupport(GetAbsoluteMinSupport(*mDatabase));
    collection.SetMaxSetLength(GetMaxSetLength());
    collection.SetHasSeparateRowCounts(mDatabase->HasBinSizes());
    // Holds the output level at 1 or lower while sorting, so a level of 3 becomes 1 and 0 stays 0.
    const ScopedValue quiet(Zaro::sOutputLevel, std::min<uint8_t>(Zaro::sOutputLevel, 1));
    collection.SortLoaded(mOrder);
}

ItemSetCollection::Ptr FrequentSetCroupier::MakeCollection(ItemSetList sets) {
    auto collection = std::make_unique<ItemSetCollection>(mDatabase);
    // The size is read before the list is moved away on the next line.
    collection->SetNumItemSets(sets.size());
    collection->SetLoadedItemSets(std::move(sets));
    SetIscProperties(*collection);
    return collection;
}

std::string FrequentSetCroupier::GetChunkName() const {
    return "mined." + IscFile::TypeToExt(mChunkType);
}

void FrequentSetCroupier::SaveChunk(const ItemSetCollection& collection) {
    // Made with the first chunk, so a run that fits in memory creates no directory. Files are
    // numbered from 0, one below the number in the progress lines.
    if (!mChunkDirectory) mChunkDirectory.emplace(GetMergeDirectory());
    ItemSetCollection::SaveChunk(collection, mChunkDirectory->GetPath() + GetChunkName(),
                                 mNumChunks++, mChunkType);
}

ItemSetCollection::Ptr FrequentSetCroupier::MergeChunks() {
    // The default name comes from the tag of mLastCollection, so it must be formed before that
    // collection is released below.
    const std::string name =
        mMergedFileName.value_or(mLastCollection->GetTag() + "." + IscFile::TypeToExt(mChunkType));
    // The merged file has the type that its name gives, which need not be that of the chunks.
    const IscFileType type = IscFile::StringToType(name);
    PrintAbove(1, " * Mining:\t\tStoring chunk #%d\t\t\r", mNumChunks + 1);
    // The remainder is a chunk like the others: two full buffers and a remainder make three
    // chunks, numbered 0 to 2. It is released right after, so that its sets do not take up memory
    // during the merge.
    SaveChunk(*mLastCollection);
    mLastCollection.reset();
    PrintAbove(1, " * Mining:\t\tFinished mining %d chunks\t\t\r", mNumChunks);

    const std::string& dir = mChunkDirectory->GetPath();
    ItemSetCollection::MergeChunks(dir, dir, GetChunkName(), mNumChunks, type, *mDatabase,
                                   mChunkType);
    // The merge result lies in the scratch directory under the chunks' base name and gets its
    // final name only once it is complete. `dir` refers into mChunkDirectory, so the reset must
    // come after this.
    Publish(dir + GetChunkName(), GetMergeDirectory() + name,
            "MinePatternsToMemory - Error renaming ItemSetCollection file.");
    mChunkDirectory.reset();
    return ItemSetCollection::OpenItemSetCollection(name, GetMergeDirectory(), *mDatabase, false);
}

}  // namespace kav
