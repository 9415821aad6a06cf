/*
 * Holds what the database encodings share: choosing an encoding by word or extension, picking the
 * row representation, and parsing the parts of a row line. Create turns an encoding type into the
 * reader that handles it. The parsing helpers move a scanner forward over the line, so a reader
 * has to call them in the order in which the parts stand.
 */
#include "zaro/db/DbFile.h"

#include <algorithm>

#include "qtils/LineScanner.h"
#include "qtils/Word.h"
#include "qtils/logger/Logger.h"
#include "zaro/db/FimiDbFile.h"
#include "zaro/db/KavDbFile.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {
namespace {

constexpr Word<DbFileType> kEncodingWords[] = {{"kav", DbFileType::Kav},
                                               {"fimi", DbFileType::Fimi}};
constexpr Word<DbFileType> kExtensions[] = {{"db", DbFileType::Kav}, {"dat", DbFileType::Fimi}};

}  // namespace

std::unique_ptr<DbFile> DbFile::Create(DbFileType type) {
    switch (type) {
        case DbFileType::Kav: return std::make_unique<KavDbFile>();
        case DbFileType::Fimi: return std::make_unique<FimiDbFile>();
        default: return nullptr;
    }
}

DbFileType DbFile::StringToType(std::string_view word) {
    return FindWord(kEncodingWords, word).value_or(DbFileType::None);
}

DbFileType DbFile::RequireType(std::string_view word, std::string_view key) {
    if (word.empty()) return DbFileType::None;
    return RequireWord(kEncodingWords, word, key, "Unknown database encoding: ");
}

DbFileType DbFile::ExtToType(std::string_view extension) {
    return FindWord(kExtensions, extension).value_or(DbFileType::None);
}

std::string DbFile::TypeToExt(DbFileType type) {
    return std::string(TextOf(kExtensions, type, "unknown"));
}

uint32_t DbFile::CountCols(std::string_view line) {
    // The line end is cut off first, so that a blank in front of it is seen as trailing.
    line = line.substr(0, line.find_first_of("\r\n"));
    return std::ranges::count(line, ' ') + (line.empty() || line.ends_with(' ') ? 0 : 1);
}

ItemSetType DbFile::ChooseType(size_t alphabetBound) const {
    // The bound counts, not the number of items: a single item 200 has bound 201 and already needs
    // value arrays.
    if (mPreferredType != ItemSetType::BM128 || alphabetBound <= Bitmap128::kCapacity) {
        return mPreferredType;
    }
    Logger::LogWarning("|ab| > 128 : won't fit in BM128, using Uint16");
    return ItemSetType::Uint16;
}

void DbFile::SetPlace(Database& db, std::string path) const {
    std::string directory;
    std::string extension;
    Database::DeterminePathFileExt(directory, path, extension, GetType());
    db.SetPath(directory);
    db.SetFilename(path);
}

uint64_t ExpectTransactionId(LineScanner& line) {
    line.Expect("[");
    const auto id = line.ExpectNumber<uint64_t>("a transaction id");
    line.Expect("]");
    return id;
}

// Stops at the first thing that is not a number and leaves it for the caller, such as the "(" of a
// bin count. Items are added behind those already in the vector, so a caller that wants one row
// alone clears it first.
void AppendItems(LineScanner& line, std::vector<Item>& items) {
    while (const std::optional<Item> item = line.TakeNumber<Item>()) items.push_back(*item);
}

uint32_t ExpectBinCount(LineScanner& line, const LineReader& reader) {
    line.Expect("(");
    const auto count = line.ExpectNumber<uint32_t>("a bin count");
    line.Expect(")");
    if (count == 0) throw reader.Error("A bin count must be at least 1.");
    return count;
}

}  // namespace kav
