#pragma once

#include <optional>
#include <set>
#include <string>

#include "qtils/LineReader.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// Reads a code-table file, with or without its header, for a database that it borrows.
/// `ReadNextItemSet` gives first the `GetNumSets()` elements and then the `GetAlphabetSize()`
/// singletons.
class CTFile {
public:
    static constexpr std::string_view kMagic = "kavct-1.0";

    explicit CTFile(const Database& database) : db(database) {}
    CTFile(const std::string& path, const Database& database) : db(database) { Open(path); }

    /// Also reads the header.
    void Open(const std::string& path);
    void ReadHeader();
    ItemSetPtr ReadNextItemSet();
    void Close();

    uint32_t GetNumSets() const { return numSets; }
    uint32_t GetAlphabetSize() const { return alphabetSize; }

    /// The number of blanks, by which the headerless form tells its lines apart.
    static size_t CountCols(std::string_view line);

private:
    enum class FileFormat { Headerless, WithHeader };

    void ReadCounts();
    void CountLines();
    std::string_view NextSetLine();
    void CheckItems(const std::vector<Item>& items) const;
    void CheckItsPlace(const ItemSet& set);

    const Database& db;
    std::optional<LineReader> file;
    FileFormat format = FileFormat::Headerless;
    uint32_t numSets = 0;
    uint32_t alphabetSize = 0;
    uint32_t maxSetLength = 0;
    uint64_t mNumRead = 0;
    std::set<Item> mItemsRead;
};

}  // namespace kav
