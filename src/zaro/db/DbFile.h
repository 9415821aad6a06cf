#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zaro/db/Database.h"

namespace kav {

class LineReader;
class LineScanner;

/// Reads and writes databases in one encoding.
class DbFile {
public:
    virtual ~DbFile() = default;

    /// Null for type None.
    static std::unique_ptr<DbFile> Create(DbFileType type);
    static DbFileType StringToType(std::string_view word);
    /// The encoding that the setting `key` names, None for an empty word; any other word fails.
    static DbFileType RequireType(std::string_view word, std::string_view key);
    static DbFileType ExtToType(std::string_view extension);
    static std::string TypeToExt(DbFileType type);

    /// The number of blank-separated columns of a line.
    static uint32_t CountCols(std::string_view line);

    virtual DbFileType GetType() const = 0;
    virtual std::unique_ptr<Database> Read(const std::string& path) = 0;
    /// False when the encoding cannot be written.
    virtual bool Write(Database& db, const std::string& path) = 0;

    /// The representation of the rows that are read, where it can hold their items.
    void SetPreferredType(ItemSetType type) { mPreferredType = type; }

protected:
    /// The preferred type, or with a warning value arrays when the items do not fit in it.
    ItemSetType ChooseType(size_t alphabetBound) const;
    /// Tells the database which file it is in.
    void SetPlace(Database& db, std::string path) const;

    ItemSetType mPreferredType = ItemSetType::Uint16;
};

// The parts of a row line that the encodings have in common: "[17] 3 4 8 (2)".
uint64_t ExpectTransactionId(LineScanner& line);
void AppendItems(LineScanner& line, std::vector<Item>& items);
uint32_t ExpectBinCount(LineScanner& line, const LineReader& reader);

}  // namespace kav
