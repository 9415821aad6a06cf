// Finding, opening, writing and storing the file of a collection.

#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

bool HasKnownExtension(const std::string& name) {
    return IscFile::StringToType(name) != IscFileType::None;
}

struct Location {
    std::string dir;
    std::string filename;
};

// Tries each candidate in one directory before going to the next, so the directory outranks the
// extension: a ".bisc" in the first directory wins over a ".isc" in the second. If a type is given
// or the name has a known extension, the name is looked up exactly as it stands.
std::optional<Location> Find(const std::string& name, IscFileType type) {
    std::vector<std::string> candidates = {name + ".isc", name + ".bisc"};
    if (type != IscFileType::None || HasKnownExtension(name)) candidates = {name};
    for (const std::string& dir :
         {Zaro::sExecDir, Zaro::sWorkingDir, Zaro::sExpDir, Zaro::sDataDir, Zaro::sIscReposDir}) {
        for (const std::string& candidate : candidates) {
            if (FileUtils::FileExists(dir + candidate)) return Location{dir, candidate};
        }
    }
    return std::nullopt;
}

// `location` is taken by value because completing the path rewrites its parts. `db` may be null,
// in which case `dataType` alone tells how the sets are to be held.
ItemSetCollection::Ptr OpenAs(Location location, const Database* db, ItemSetType dataType,
                              bool loadAll, IscFileType type) {
    std::string extension;
    const std::string path =
        ItemSetCollection::DeterminePathFileExt(location.dir, location.filename, extension, type);
    IscFile::Ptr file = IscFile::CreateForReading(path, type, dataType);
    return loadAll ? IscFile::Read(std::move(file), path, db)
                   : IscFile::Open(std::move(file), path, db);
}

}  // namespace

bool ItemSetCollection::CanRetrieveItemSetCollection(const std::string& name) {
    return Find(name, IscFileType::None).has_value();
}

ItemSetCollection::Ptr ItemSetCollection::RetrieveItemSetCollection(const std::string& name,
                                                                    const Database& db,
                                                                    bool loadAll,
                                                                    IscFileType type) {
    // The name is appended to each repository directory in turn, so one with a separator could
    // lead out of them.
    if (name.find_first_of(FileUtils::kSeparators) != std::string::npos) {
        throw OperationFailure("RetrieveItemSetCollection",
                               "Please provide the name of the itemset collection to retrieve, "
                               "not a path or a filename",
                               name);
    }
    const std::optional<Location> found = Find(name, type);
    if (!found) {
        throw OperationFailure("RetrieveItemSetCollection",
                               "Unable to retrieve " + name + " from repository directories.");
    }
    Ptr collection = OpenItemSetCollection(found->filename, found->dir, db, loadAll);
    // Compares counts rather than `loadAll`, so an empty collection is reported as resident even
    // when it was merely opened.
    const bool isResident = collection->mLoaded.size() == collection->GetNumItemSets();
    Print("** ItemSetCollection ::\n * Retrieved:\t\t%s\n * # Sets:\t\t%lu (%s)\n\n",
          FileUtils::BaseName(collection->mFile->GetFileName()), collection->GetNumItemSets(),
          isResident ? "resident" : "hd");
    return collection;
}

ItemSetCollection::Ptr ItemSetCollection::OpenItemSetCollection(const std::string& filename,
                                                                const std::string& path,
                                                                const Database& db, bool loadAll,
                                                                IscFileType type) {
    return OpenAs({path, filename}, &db, db.GetDataType(), loadAll, type);
}

ItemSetCollection::Ptr ItemSetCollection::OpenItemSetCollection(const std::string& filename,
                                                                const std::string& path,
                                                                ItemSetType dataType, bool loadAll,
                                                                IscFileType type) {
    return OpenAs({path, filename}, nullptr, dataType, loadAll, type);
}

// A known extension in the filename wins over both `extension` and `type`. Failing that, a given
// `extension` is used, then the one of `type`, with text standing in for None. The arguments are
// updated in place, so the caller gets the parts as well as the whole.
std::string ItemSetCollection::DeterminePathFileExt(std::string& path, std::string& filename,
                                                    std::string& extension, IscFileType type) {
    FileUtils::SplitPathFromFilename(filename, path);
    // Tests for a known extension, not for any dot, since a tag may hold a decimal support.
    // "chess-all-0.25" with the extension "isc" becomes "chess-all-0.25.isc".
    if (HasKnownExtension(filename)) {
        extension = filename.substr(filename.rfind('.') + 1);
    } else {
        if (extension.empty()) {
            extension = IscFile::TypeToExt(type == IscFileType::None ? IscFileType::Text : type);
        }
        // Lets callers give the extension with or without its dot, as the next line adds one.
        if (extension.starts_with('.')) extension.erase(0, 1);
        filename += "." + extension;
    }
    return path + filename;
}

void ItemSetCollection::WriteItemSetCollection(ItemSetCollection& collection,
                                               const std::string& name, const std::string& path,
                                               IscFileType type) {
    // Directory and filename are later joined as plain strings, so the separator has to be there
    // already.
    std::string dir = FileUtils::WithSeparator(path);
    std::string filename = name;
    std::string extension;
    const std::string target = DeterminePathFileExt(dir, filename, extension, type);
    type = PrepareOutput(target, type);

    // With no sets in memory and none kept, the file is the whole collection, so it can be renamed
    // or copied as a stream. In other cases the loaded sets are what gets written.
    if (collection.mFile && !collection.mKeepsLoaded && collection.mLoaded.empty()) {
        collection.MoveToFile(target, type);
        return;
    }
    IscFile::Create(type)->WriteLoadedItemSetCollection(collection, target);
    // A collection that already had a file stays with it, and the target is then a separate copy.
    if (!collection.mFile) collection.AdoptFile(target, type);
}

void ItemSetCollection::StoreItemSetCollection(ItemSetCollection& collection,
                                               const std::string& name, IscFileType type) {
    if (name.find("\\/.") != std::string::npos) {
        throw OperationFailure(
            "StoreItemSetCollection",
            "Please only provide a name for the ItemSetCollection, not a full filename", name);
    }
    WriteItemSetCollection(collection, name.empty() ? collection.GetTag() : name,
                           Zaro::sIscReposDir, type);
}

IscFileType ItemSetCollection::PrepareOutput(const std::string& path, IscFileType type) {
    const std::string dir = FileUtils::DirName(path);
    // A bare filename has no directory part, so there is nothing to create.
    if (!dir.empty())
        FileUtils::RequirePath(dir, "Could not create a directory for the collection.");
    // None is settled by the path's extension first, and as text if that says nothing.
    if (type == IscFileType::None) type = IscFile::StringToType(path);
    return type == IscFileType::None ? IscFileType::Text : type;
}

// A rename is tried if the encoding stays the same; otherwise, or if it fails, the sets are
// written out again. Either way the collection ends up reading from `path`, at its first set.
void ItemSetCollection::MoveToFile(const std::string& path, IscFileType type) {
    // Renaming fails between file systems, and then the sets are copied as well.
    if (type != mFile->GetType() || !FileUtils::FileMove(mFile->GetFileName(), path)) {
        // Found out before writing. If source and target are one file, deleting the source
        // afterwards would delete the new collection.
        const bool overwritesItself = FileUtils::IsSameFile(mFile->GetFileName(), path);
        // Sets may have been taken from the stream already. Without going back to the start, the
        // copy would lack them.
        Rewind();
        IscFile::Create(type)->WriteItemSetCollection(*this, path);
        if (!overwritesItself) mFile->Delete();
    }
    AdoptFile(path, type);
}

// Opens the file through a temporary collection and takes over just its file object. This
// collection's own header, loaded sets and cursor stay as they are.
void ItemSetCollection::AdoptFile(const std::string& path, IscFileType type) {
    const Ptr reopened =
        IscFile::Open(IscFile::CreateForReading(path, type, GetDataType()), path, mDatabase);
    mFile = std::move(reopened->mFile);
    // The reopened file stands at its first set, so the count has to start over with it. An old
    // count would end batch loading too early and have the end checked at the wrong set.
    mNumReadFromFile = 0;
}

}  // namespace kav
