// Finding a candidate collection, or mining it.

#include "croupier/Croupier.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/ScratchDirectory.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"
#include "zaro/db/DbFile.h"
#include "zaro/isc/IscFile.h"
#include "zaro/isc/IscHeader.h"

namespace kav {
namespace {

constexpr std::string_view kOperation = "MineItemSetCollection";

std::string_view ExtensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool IsWrittenType(IscFileType type) {
    return type == IscFileType::Text || type == IscFileType::Binary;
}

/// Whether the name ends in the extension of a file that runs read or write: a collection, a
/// pattern file, a chunk of a collection, or a database.
bool EndsInFileExtension(std::string_view name) {
    const std::string_view extension = ExtensionOf(name);
    return !extension.empty() && (IscFile::StringToType(name) != IscFileType::None ||
                                  DbFile::ExtToType(extension) != DbFileType::None);
}

const std::string& PrepareRepository() {
    const std::string& dir = Zaro::sIscReposDir;
    FileUtils::RequirePath(dir, "Could not create the repository of collections.");
    return dir;
}

/// One collection to be mined from a borrowed database.
class MiningJob {
public:
    /// A name that ends in a collection file's extension chooses that file type.
    MiningJob(const std::string& name, const Database& db, const MiningOptions& options)
        : mName(name), mTag(IscFile::TagOfName(name)), mDb(db), mOptions(options) {
        KavMain::CheckMinable(name, options.nameKey);
        if (const IscFileType type = IscFile::StringToType(name); type != IscFileType::None) {
            mOptions.storeType = type;
        }
        mMiner = Croupier::Create(mTag, mOptions.nameKey);
        mMiner->SetChunkIscFileType(mOptions.chunkType);
        mMiner->SetStoreIscFileType(mOptions.storeType);
    }

    ItemSetCollection::Ptr Run() {
        if (mOptions.ifMined == IfMined::Keep) return MineInto(Zaro::sWorkingDir);
        if (mOptions.ifMined == IfMined::Store && !MinesToMemory()) {
            return MineToFile(PrepareRepository());
        }
        // The collection reads on from its open file after the directory is gone. So no other run
        // meets the file, and not even a run that is killed later leaves it behind.
        const ScratchDirectory scratch(Zaro::sWorkingDir);
        return MineInto(scratch.GetPath());
    }

private:
    bool MinesToMemory() const { return Zaro::sMineToMemory && mMiner->CanDealOnline(); }

    ItemSetCollection::Ptr MineInto(const std::string& dir) {
        return MinesToMemory() ? MineToMemory(dir) : MineToFile(dir);
    }

    ItemSetCollection::Ptr MineToMemory(const std::string& mergeDir) {
        mMiner->SetMergeDirectory(mergeDir);
        mMiner->SetMergedFileName(GetFileName(mOptions.chunkType));
        ItemSetCollection::Ptr collection = mMiner->MinePatternsToMemory(&mDb);
        if (mOptions.ifMined == IfMined::Store) {
            PrintAbove(0, " * Storing:\t\tIn progress...\r");
            const std::string fileName = GetFileName(mOptions.storeType);
            ItemSetCollection::StoreItemSetCollection(*collection, fileName, mOptions.storeType);
            PrintAbove(0, " * Stored:\t\t%s\n", fileName);
        }
        const uint64_t numSets = collection->GetNumItemSets();
        // What did not fit in memory while it was mined comes back streamed from the merged chunks.
        if (mOptions.loadAll) collection->LoadAll();
        const bool resident = collection->GetLoadedItemSets().size() == numSets;
        PrintAbove(0, " * # Sets:\t\t%lu (%s)\n\n", numSets, resident ? "resident" : "hd");
        return collection;
    }

    ItemSetCollection::Ptr MineToFile(const std::string& dir) {
        const std::string fileName = GetFileName(mOptions.storeType);
        if (!mMiner->MinePatternsToFile(DatabaseNameOf(mTag), dir + fileName, &mDb)) {
            const Failure failure = OperationFailure(kOperation, "Mining failed.", dir + fileName);
            Logger::LogError(failure.what());
            throw failure;
        }
        return ItemSetCollection::OpenItemSetCollection(fileName, dir, mDb, mOptions.loadAll);
    }

    /// The one name under which anything mined here is written: the name that the run looked for.
    /// That is the name as written where it has an extension, which then chose the type.
    std::string GetFileName(IscFileType type) const {
        return mTag != mName ? mName : mName + "." + IscFile::TypeToExt(type);
    }

    std::string mName;
    std::string mTag;
    const Database& mDb;
    MiningOptions mOptions;
    std::unique_ptr<Croupier> mMiner;
};

/// A database's name as a run forms it from its file name: no directory, and no extension of a
/// database file. A collection's header may hold either form, or a path.
std::string AsDatabaseName(std::string_view name) {
    std::string base = FileUtils::BaseName(name);
    const std::string extension = FileUtils::ExtractExtension(base);
    if (!extension.empty() && DbFile::ExtToType(extension.substr(1)) != DbFileType::None) {
        base = FileUtils::ExtractFileName(base);
    }
    return base;
}

/// Another database's candidates carry that database's supports. That may be meant, with
/// `dbname`, but it must not pass unnoticed. A header that names no database tells nothing.
void WarnOfOtherDatabase(const ItemSetCollection& collection, const Database& db) {
    const std::string& minedFrom = collection.GetDatabaseName();
    if (minedFrom == IscHeader().dbName || db.GetName().empty()) return;
    if (AsDatabaseName(minedFrom) == AsDatabaseName(db.GetName())) return;
    Logger::LogWarning(Format("%s was mined from the database '%s', not from '%s'",
                              FileUtils::BaseName(collection.GetFile()->GetFileName()), minedFrom,
                              db.GetName()));
}

}  // namespace

void KavMain::CheckMiningSettings(const std::string& name, const Config& config) {
    MiningOptions::ReadChunkType(config);  // Refused in every run, as compressing refuses it.
    if (ItemSetCollection::CanRetrieveItemSetCollection(name)) return;
    CheckMinable(name);
    // The extension of a name chooses the file type, whatever the setting says.
    if (IscFile::TagOfName(name) == name) MiningOptions::CheckStoreType(config);
}

void KavMain::CheckMinable(const std::string& name, std::string_view key) {
    // A name with an extension is looked for as it is written, so what is mined for it is written
    // under that name: in a collection file, and never over a file of another name.
    const bool written = IsWrittenType(IscFile::ExtToType(ExtensionOf(name)));
    if (EndsInFileExtension(written ? FileUtils::ExtractFileName(name) : name)) {
        throw OperationFailure(kOperation, "A collection to be mined is not named as another file.",
                               Format("%s = %s; to be mined, a collection name ends in .isc, "
                                      ".bisc or no extension, once",
                                      key, name));
    }
    Croupier::Create(IscFile::TagOfName(name), key);  // Reads the name as the mining job will.
}

ItemSetCollection::Ptr KavMain::ProvideItemSetCollection(const std::string& name,
                                                         const Database& db,
                                                         const MiningOptions& options) {
    if (!ItemSetCollection::CanRetrieveItemSetCollection(name)) {
        return MineItemSetCollection(name, db, options);
    }
    ItemSetCollection::Ptr collection =
        ItemSetCollection::RetrieveItemSetCollection(name, db, options.loadAll);
    WarnOfOtherDatabase(*collection, db);
    return collection;
}

ItemSetCollection::Ptr KavMain::MineItemSetCollection(const std::string& name, const Database& db,
                                                      const MiningOptions& options) {
    MiningJob job(name, db, options);
    PrintAbove(0, "** ItemSetCollection ::\n");
    ItemSetCollection::Ptr collection = job.Run();
    PrintAbove(0, "\n");
    return collection;
}

ItemSetCollection::Ptr KavMain::MakeEmptyCollection(const Database& db) {
    auto collection = std::make_unique<ItemSetCollection>(&db);
    collection->SetDatabaseName(db.GetName());
    collection->SetPatternType("all");
    collection->SetMinSupport(db.GetNumTransactions() + 1);
    return collection;
}

}  // namespace kav
