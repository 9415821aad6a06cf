#pragma once

#include "zaro/db/DbFile.h"

namespace kav {

/// Reads plain transaction files: one row per line, "3 4 8". When the first line has a transaction
/// id in front ("[17] ") or a bin count behind (" (2)"), every line has. A file whose lines are
/// equally long is a table, with one column per position.
class FimiDbFile final : public DbFile {
public:
    DbFileType GetType() const override { return DbFileType::Fimi; }
    std::unique_ptr<Database> Read(const std::string& path) override;
    bool Write(Database& db, const std::string& path) override;
};

}  // namespace kav
