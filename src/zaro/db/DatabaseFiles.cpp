/*
 * Turns database names into paths, and reads and writes the files behind them. ReadDatabase and
 * WriteDatabase both let DeterminePathFileExt settle directory, name and extension, then leave the
 * content to the DbFile made for the encoding. RetrieveDatabase searches a fixed series of
 * directories and passes the first hit to ReadDatabase. StoreDatabase chooses a place in the
 * repository and writes there in the native encoding. Problems surface as Failure exceptions.
 */
#include <optional>

#include "qtils/FileUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/db/DbFile.h"

namespace kav {
namespace {

// Any dot counts, so a name such as "chess.v2" is taken to have an extension.
bool HasDot(const std::string& name) { return name.find('.') != std::string::npos; }
bool HasDirectory(const std::string& name) { return !FileUtils::DirName(name).empty(); }

/// The text after the last "."; empty when there is none.
std::string ExtensionOf(const std::string& name) {
    // substr(1) drops the dot and would throw on an empty string, hence the check for a dot first.
    return HasDot(name) ? FileUtils::ExtractExtension(name).substr(1) : "";
}

DbFileType OrNative(DbFileType encoding) {
    return encoding == DbFileType::None ? DbFileType::Kav : encoding;
}

// An encoding that the caller gives wins over the extension. Without one, an unknown or missing
// extension is an error here, not a reason to fall back on the native encoding.
DbFileType EncodingOf(const std::string& filename, DbFileType given) {
    if (given != DbFileType::None) return given;
    const DbFileType encoding = DbFile::ExtToType(ExtensionOf(filename));
    if (encoding == DbFileType::None) {
        throw Failure("Unknown database encoding.", filename + "; known extensions: db, dat");
    }
    return encoding;
}

/// The variants of a database, such as "chess[binned]", may be in a directory of its name.
std::string FamilyDirectory(const std::string& parent, const std::string& name) {
    // Cuts at the first "[" or ".", so "chess[binned].db" leads to "chess/". A name with neither
    // is used whole.
    return parent + name.substr(0, name.find_first_of("[.")) + "/";
}

/// The first directory of the search that holds the file.
std::optional<std::string> Locate(const std::string& filename, const std::string& name) {
    // The order decides which file wins when several directories hold the name: one in the working
    // directory hides one in the repository, and the family directories come last.
    for (const std::string& directory :
         {Zaro::sExecDir, Zaro::sWorkingDir, Zaro::sExpDir, Zaro::sDataDir, Zaro::sDbReposDir,
          FamilyDirectory(Zaro::sDbReposDir, name), FamilyDirectory(Zaro::sDataDir, name)}) {
        // The two strings are simply joined, so a directory has to end with its separator.
        if (FileUtils::FileExists(directory + filename)) return directory;
    }
    return std::nullopt;
}

/// A bare name means the native file, so a FIMI file of that name is passed over unless asked for.
std::string FimiFileHint(const std::string& name) {
    // Gives an empty text when there is no such file, so the caller can append the result
    // unconditionally.
    const std::string fimi = name + "." + DbFile::TypeToExt(DbFileType::Fimi);
    const std::optional<std::string> directory = Locate(fimi, name);
    if (!directory) return {};
    return Format(
        " %s%s is there: read it with dbname = %s, or convert it once with convertdb "
        "(dbname = %s, dbinencoding = fimi, dboutencoding = kav).",
        *directory, fimi, fimi, name);
}

}  // namespace

// All three strings are in and out: on return they hold the parts of the path that is also the
// result. An empty extension asks for one to be chosen; a given one is enforced.
std::string Database::DeterminePathFileExt(std::string& path, std::string& filename,
                                           std::string& extension, DbFileType encoding) {
    FileUtils::SplitPathFromFilename(filename, path);
    const std::string own = ExtensionOf(filename);
    if (extension.empty()) {
        // A known extension in the name stays even when the encoding says otherwise. An unknown
        // one is treated as part of the name and gets the extension of the encoding behind it.
        const bool known = DbFile::ExtToType(own) != DbFileType::None;
        extension = known ? own : DbFile::TypeToExt(OrNative(encoding));
    } else if (extension.starts_with('.')) {
        // The name's own extension comes without a dot, so the given one must lose its dot before
        // the two are compared.
        extension.erase(0, 1);
    }
    // The extension is appended, never replaced: "chess.dat" with extension "db" becomes
    // "chess.dat.db".
    if (own != extension) filename += "." + extension;
    return path + filename;
}

std::unique_ptr<Database> Database::ReadDatabase(const std::string& filename,
                                                 const std::string& path, ItemSetType type,
                                                 DbFileType encoding) {
    // Copies, because DeterminePathFileExt rewrites its arguments.
    std::string directory = path;
    std::string fullName = filename;
    std::string extension;
    const std::string fullPath = DeterminePathFileExt(directory, fullName, extension, encoding);
    if (!FileUtils::FileExists(fullPath)) {
        throw Failure("Database file does not seem to exist.", fullPath);
    }
    // The encoding is judged by the completed name, so a bare name has its extension by now.
    const std::unique_ptr<DbFile> file = DbFile::Create(EncodingOf(fullName, encoding));
    file->SetPreferredType(type == ItemSetType::None ? ItemSetType::BM128 : type);
    std::unique_ptr<Database> db;
    try {
        db = file->Read(fullPath);
    } catch (const Failure& failure) {
        // What is refused only once the rows are together does not know the file.
        if (!failure.GetContext().empty() || dynamic_cast<const FatalFault*>(&failure)) throw;
        // Adds the path as context. A FatalFault is passed on above as it is, since wrapping it in
        // a new Failure would lose its type.
        throw Failure(failure.what(), fullPath);
    }
    db->SetName(FileUtils::ExtractFileName(fullName));
    return db;
}

std::unique_ptr<Database> Database::RetrieveDatabase(const std::string& name, ItemSetType type,
                                                     DbFileType encoding) {
    if (HasDirectory(name)) {
        throw Failure("Please provide a database name to retrieve, not a path", name);
    }
    // Has to be settled before the encoding is filled in below; afterwards, a caller that named no
    // encoding could not be told from one that did.
    const bool nativeByDefault = !HasDot(name) && encoding == DbFileType::None;
    const std::string filename =
        HasDot(name) ? name : name + "." + DbFile::TypeToExt(OrNative(encoding));
    // A dotted name with an unknown extension and no given encoding fails here, before the search.
    encoding = EncodingOf(filename, encoding);
    if (const std::optional<std::string> directory = Locate(filename, name)) {
        return ReadDatabase(filename, *directory, type, encoding);
    }
    throw Failure("Unable to retrieve " + name + " from repository directories." +
                      (nativeByDefault ? FimiFileHint(name) : ""),
                  Format("%s is not in %s or the other directories", filename, Zaro::sDbReposDir));
}

// Returns the path that was written, which can differ from the given name by its extension.
std::string Database::WriteDatabase(Database& db, const std::string& filename,
                                    const std::string& path, DbFileType encoding) {
    if (encoding == DbFileType::None) {
        // Unlike reading, writing falls back on the native encoding when the extension says
        // nothing. BaseName keeps a dot in a directory name from passing for an extension.
        encoding = OrNative(DbFile::ExtToType(ExtensionOf(FileUtils::BaseName(filename))));
    }
    std::string directory = path;
    std::string fullName = filename;
    // The extension follows from the encoding, so a name that ends otherwise gets it appended.
    std::string extension = DbFile::TypeToExt(encoding);
    const std::string fullPath = DeterminePathFileExt(directory, fullName, extension, encoding);
    if (!DbFile::Create(encoding)->Write(db, fullPath)) {
        throw Failure("Error: Could not write database.\n", fullPath);
    }
    return fullPath;
}

void Database::StoreDatabase(Database& db, const std::string& filename) {
    if (HasDirectory(filename)) {
        throw Failure(
            "Please only providy a (file)name to store the database in the repository, not a path",
            filename);
    }
    if (filename.empty()) {
        throw Failure("Please provide a (file)name to store the database in the repository");
    }
    // A directory for the family is used when it exists but is not created here; otherwise the
    // file goes in the repository itself. RetrieveDatabase looks in both places.
    const std::string family = FamilyDirectory(Zaro::sDbReposDir, filename);
    WriteDatabase(db, filename, FileUtils::DirectoryExists(family) ? family : Zaro::sDbReposDir,
                  DbFileType::Kav);
}

void Database::Write(const std::string& filename, const std::string& path, DbFileType encoding) {
    WriteDatabase(*this, filename, path, encoding);
}

}  // namespace kav
