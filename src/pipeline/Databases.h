#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zaro/db/Database.h"

// How a task gets a database that it will mine, compress or encode. Each of these comes with the
// gaps in its alphabet filled, so that every result carries the user's own item numbers.

namespace kav {

class CodeTable;
class Config;

/// The database that the instance names: `dbname`, or else the one that `iscname` begins with; read
/// as `datatype` and `dbinencoding` say.
std::unique_ptr<Database> ProvideDatabase(const Config& config);

/// Looks for the name in the repository directories.
std::unique_ptr<Database> ProvideDatabase(const std::string& name,
                                          ItemSetType type = ItemSetType::None,
                                          DbFileType encoding = DbFileType::None);

/// Reads one particular file.
std::unique_ptr<Database> ProvideDatabaseFile(const std::string& filename,
                                              const std::string& dir = {},
                                              ItemSetType type = ItemSetType::None);

/// `CodeTable::LoadCodeTable` for a file that must be there.
std::unique_ptr<CodeTable> RequireCodeTable(const std::string& path, Database& db);

/// A collection's name up to its first "-".
std::string DatabaseNameOf(const std::string& iscName);

// Absent or empty, it leaves the choice to the reader; an unknown word is refused.
ItemSetType ReadDataType(const Config& config, const std::string& fallback = {});
// An absent or empty key leaves the choice to the file's extension; an unknown word is refused,
// since the file it would choose may not be the one that was meant.
DbFileType ReadEncoding(const Config& config, std::string_view key = "dbinencoding");

}  // namespace kav
