#pragma once

#include "zaro/db/DbFile.h"

namespace kav {

/// The native text format, written in version 1.6 and read from 1.2 on. A header with the
/// statistics and definitions is followed by one line per row:
///     [id] length: items (count) [label]
class KavDbFile final : public DbFile {
public:
    DbFileType GetType() const override { return DbFileType::Kav; }
    /// Where the header's figures disagree with the rows, the rows decide, with a warning.
    std::unique_ptr<Database> Read(const std::string& path) override;
    bool Write(Database& db, const std::string& path) override;
};

}  // namespace kav
