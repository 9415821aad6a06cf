/*
 * Loads databases by configuration, by name or from a given file, and passes each through
 * WithoutGaps before handing it to the caller. The configured form reads its settings and then
 * takes the same way as the named one. Small readers turn words of the configuration into types
 * and leave the refusal of unknown ones to RequireType.
 */
#include "pipeline/Databases.h"

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Config.h"
#include "zaro/db/DbFile.h"

namespace kav {
namespace {

std::unique_ptr<Database> WithoutGaps(std::unique_ptr<Database> db) {
    db->FillAlphabetGaps();
    return db;
}

}  // namespace

std::unique_ptr<Database> ProvideDatabase(const Config& config) {
    const std::string name = config.KeyExists("dbname")
                                 ? config.Read<std::string>("dbname")
                                 : DatabaseNameOf(config.Read<std::string>("iscname"));
    // Both words are read before the database is, so an unknown one fails without the cost of
    // loading.
    const ItemSetType type = ReadDataType(config);
    return ProvideDatabase(name, type, ReadEncoding(config));
}

std::unique_ptr<Database> ProvideDatabase(const std::string& name, ItemSetType type,
                                          DbFileType encoding) {
    return WithoutGaps(Database::RetrieveDatabase(name, type, encoding));
}

std::unique_ptr<Database> ProvideDatabaseFile(const std::string& filename, const std::string& dir,
                                              ItemSetType type) {
    return WithoutGaps(Database::ReadDatabase(filename, dir, type));
}

std::unique_ptr<CodeTable> RequireCodeTable(const std::string& path, Database& db) {
    // A null result becomes a Failure here, so callers can use the table unchecked.
    std::unique_ptr<CodeTable> table = CodeTable::LoadCodeTable(path, db);
    if (!table) {
        throw Failure("Code table file does not seem to exist: " + path,
                      path + ": No such file or directory");
    }
    return table;
}

std::string DatabaseNameOf(const std::string& iscName) {
    // "chess-maxlen[3]-2000d" gives "chess". Without a "-", `find` returns npos and the whole name
    // is kept.
    return iscName.substr(0, iscName.find('-'));
}

ItemSetType ReadDataType(const Config& config, const std::string& fallback) {
    return ItemSet::RequireType(config.Read<std::string>("datatype", fallback), "datatype");
}

DbFileType ReadEncoding(const Config& config, std::string_view key) {
    return DbFile::RequireType(config.Read<std::string>(key, ""), key);
}

}  // namespace kav
