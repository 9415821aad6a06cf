// Feeds every file reader of the workbench, and uses what a reader accepts: a database is mined and
// compressed, a collection is covered, a code table encodes a database, and so on.
//
// The first byte of an input names the format (a letter below, or any byte modulo their number),
// the second picks variants (item-set form, miner, code table); the rest is the file. A failure
// that the readers report is the expected answer to a broken file; anything else is a fault.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "croupier/Croupier.h"
#include "pipeline/Databases.h"
#include "qtils/Config.h"
#include "qtils/Failure.h"
#include "qtils/FileUtils.h"
#include "tasks/miss/AnswerFiles.h"
#include "tasks/miss/OutsideEstimation.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

enum class Format {
    Configuration,
    NativeDatabase,
    FimiDatabase,
    TextCollection,
    BinaryCollection,
    PatternCollection,
    CodeTableFile,
    StandardLengths,
    Probabilities,
    Network,
};

// `fileName` matters beyond the disk: formats that share a reading function, such as the three
// collections, are told apart there by the extension alone.
struct FormatWord {
    char letter;
    Format format;
    const char* fileName;
};

// The order counts, since a byte that is no letter here is an index modulo the length. Moving an
// entry changes what such inputs mean.
constexpr FormatWord kFormats[] = {
    {'c', Format::Configuration, "in.conf"},    {'n', Format::NativeDatabase, "in.db"},
    {'f', Format::FimiDatabase, "in.dat"},      {'t', Format::TextCollection, "in.isc"},
    {'b', Format::BinaryCollection, "in.bisc"}, {'p', Format::PatternCollection, "in.fi"},
    {'k', Format::CodeTableFile, "in.ct"},      {'s', Format::StandardLengths, "in.sl"},
    {'r', Format::Probabilities, "in.prob"},    {'w', Format::Network, "in.net"},
};

// Letters win over the modulo: 'c' gives the configuration format, while 'a' is 97, is no letter
// of the table, and so gives entry 7, the standard lengths.
const FormatWord& FormatOf(uint8_t byte) {
    for (const FormatWord& word : kFormats) {
        if (word.letter == byte) return word;
    }
    return kFormats[byte % std::size(kFormats)];
}

constexpr ItemSetType kTypes[] = {ItemSetType::BM128, ItemSetType::Uint16, ItemSetType::BAI32};
constexpr const char* kTables[] = {"coverfull", "coverpartial", "ccoverpartial",
                                   "coverpartial-orderly-length"};

/// The variants that the second byte picks.
struct Variant {
    // Reads the byte as mixed digits: the type is the lowest, then the table, then `closed`. Byte
    // 17 gives 17 % 3 = 2, BAI32; 17 / 3 % 4 = 1, "coverpartial"; and 17 / 12 % 2 = 1, closed. The
    // 24 combinations repeat from byte 24 on.
    explicit Variant(uint8_t byte)
        : type(kTypes[byte % 3]), table(kTables[byte / 3 % 4]), closed(byte / 12 % 2 == 1) {}

    ItemSetType type;
    const char* table;
    // Also stands in for a choice that has nothing to do with closed sets: in `Run` it picks
    // between drawing a value and taking the most probable one.
    bool closed;
};

// Ends in a slash, as file names are appended directly. It is set before the first input and
// shared by all of them, so each run overwrites the files of the one before.
std::string gDir;

// Aborts instead of throwing a `Failure`, which would be caught as a refused input and hide that
// the harness itself could not work.
std::string Write(const FormatWord& word, std::span<const uint8_t> content) {
    const std::string path = gDir + word.fileName;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    // An input of just two bytes has no content, but its empty file is still created and read.
    if (!content.empty() &&
        std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
        std::abort();
    }
    std::fclose(file);
    return path;
}

using Rows = std::vector<std::vector<Item>>;

/// A database named "known" over the items 0-39: four columns of ten values each.
std::unique_ptr<Database> KnownDatabase(ItemSetType type) {
    ItemSetList rows;
    // Row 23 becomes {3, 12, 22, 33}. The last column repeats the first, 30 higher, so there is a
    // pattern to find. Items 17-19 and 23-29 occur in no row, though the column sets below name
    // them.
    for (Item row = 0; row < 24; ++row) {
        const std::vector<Item> items = {
            static_cast<Item>(row % 10), static_cast<Item>(10 + row % 7),
            static_cast<Item>(20 + row % 3), static_cast<Item>(30 + row % 10)};
        rows.push_back(ItemSet::Create(type, items, 40, {.usageCount = 1, .support = 1}));
    }
    auto db = std::make_unique<Database>(type, std::move(rows));
    db->SetName("known");
    db->ComputeEssentials();
    db->FillAlphabetGaps();
    ItemSetList columns;
    for (Item first = 0; first < 40; first += 10) {
        std::vector<Item> values(10);
        for (Item value = 0; value < 10; ++value) values[value] = first + value;
        columns.push_back(db->CreateItemSet(values));
    }
    db->SetColumnDefinition(std::move(columns));
    return db;
}

/// Offers each candidate once to a table of the chosen kind, keeping those that pay.
void Compress(Database& db, ItemSetCollection& candidates, const Variant& variant) {
    auto table = CodeTable::Create(variant.table, db.GetDataType());
    table->UseThisStuff(db, db.GetDataType(), CTInitType::Standard);
    // The cap bounds the time for one input, as each candidate costs a cover of the whole
    // database.
    const uint64_t count = std::min<uint64_t>(candidates.GetNumItemSets(), 200);
    for (uint64_t id = 0; id < count; ++id) {
        ItemSetPtr candidate = candidates.GetNextItemSet();
        if (!candidate || candidate->GetLength() < 2) continue;
        // Taken as a number before the trial, because `CoverDB` is handed the current statistics
        // to fill in.
        const double before = table->GetCurStats().size;
        table->Add(candidate, id);
        table->CoverDB(table->GetCurStats());
        // Only a strictly smaller size is kept; a tie is rolled back. Each `Add` is thus settled
        // by a commit or a rollback before the next one.
        if (table->GetCurStats().size < before) {
            table->CommitAdd(false);
        } else {
            table->RollbackAdd();
        }
    }
    table->WriteToDisk(gDir + "out.ct");
}

void MineAndCompress(Database& db, const Variant& variant) {
    // Mining every frequent set of a long row takes exponential time; that is no fault.
    if (db.GetNumRows() == 0 || db.GetMaxSetLength() > (variant.closed ? 24u : 12u)) return;
    db.FillAlphabetGaps();
    // An eighth of the rows, but at least 2: 100 rows give 12, and fewer than 24 give 2. With 100
    // rows and all sets wanted, the tag is "in-all-12d".
    const uint32_t support = std::max<uint32_t>(2, db.GetNumRows() / 8);
    const std::string tag =
        std::string("in-") + (variant.closed ? "closed-" : "all-") + std::to_string(support) + "d";
    auto mined = Croupier::Create(tag)->MinePatternsToMemory(&db);
    Compress(db, *mined, variant);
}

void ReadDatabase(const std::string& path, const Variant& variant) {
    auto db = ProvideDatabaseFile(FileUtils::ExtractFileName(path), gDir, variant.type);
    // The copy is written before mining, while the database is still as it was read;
    // `MineAndCompress` fills the alphabet's gaps.
    db->Write(gDir + "copy");
    MineAndCompress(*db, variant);
}

void ReadCollection(const std::string& path, const Variant& variant) {
    // The collection comes from the input but the database does not, so its sets need not match
    // anything in the rows.
    auto db = KnownDatabase(variant.type);
    auto collection = ItemSetCollection::OpenItemSetCollection(FileUtils::ExtractFileName(path),
                                                               gDir, *db, variant.closed);
    Compress(*db, *collection, variant);
}

void ReadCodeTable(const std::string& path, const Variant& variant) {
    auto db = KnownDatabase(variant.type);
    auto table = RequireCodeTable(path, *db);
    // Written first, so that the copy holds the usage counts as read, before each is raised by one
    // for the code lengths below.
    table->WriteToDisk(gDir + "copy.ct");
    table->AddOneToEachUsageCount();
    for (const ItemSetPtr& row : db->GetRows()) table->CalcTransactionCodeLength(*row);
}

void ReadStandardLengths(const std::string& path, const Variant& variant) {
    auto db = KnownDatabase(variant.type);
    db->ReadStdLengths(path);
    ItemSetCollection candidates(db.get());
    ItemSetList sets;
    for (Item first = 0; first < 10; ++first) {
        // Pairs such as {3, 13}. Those from 0 to 6 each occur in one row, {3, 13} in row 3; the
        // last three contain 17, 18 or 19 and occur in none, so candidates without support are
        // tried too.
        const ItemSetPtr set = db->CreateItemSet(std::vector<Item>{first, Item(first + 10)});
        db->DetermineOccurrences(*set);
        db->CalcStdLength(*set);
        sets.push_back(set);
    }
    // The size has to be read before the list is moved away on the next line.
    candidates.SetNumItemSets(sets.size());
    candidates.SetLoadedItemSets(std::move(sets));
    Compress(*db, candidates, variant);
}

/// Row 0 has lost its first two values, row 1 nothing, and row 2 its last.
DamagedDatabase Damaged(const Variant& variant) {
    DamagedDatabase damaged(*KnownDatabase(variant.type));
    // Row 0 is {0, 10, 20, 30}, so 0 and 10 go, and 20 and 30 stay as the evidence for estimating
    // them.
    for (const Item value : damaged.GetRow(0).GetValues()) {
        if (value < 20) damaged.Remove(0, value);
    }
    damaged.Remove(2, damaged.GetRow(2).GetValues().back());
    return damaged;
}

void Run(Format format, const std::string& path, const Variant& variant) {
    switch (format) {
        case Format::Configuration: {
            Config config;
            config.ReadFile(path);
            // One file can ask for a great many instances; writing 16 of them is enough to
            // exercise the expansion.
            for (uint32_t index = 0; index < std::min(config.GetNumInstances(), 16u); ++index) {
                config.GetInstance(index).WriteFile(gDir + "copy.conf");
            }
            return;
        }
        case Format::NativeDatabase:
        case Format::FimiDatabase: return ReadDatabase(path, variant);
        case Format::TextCollection:
        case Format::BinaryCollection:
        case Format::PatternCollection: return ReadCollection(path, variant);
        case Format::CodeTableFile: return ReadCodeTable(path, variant);
        case Format::StandardLengths: return ReadStandardLengths(path, variant);
        case Format::Probabilities:
            EstimateFromProbabilityFile(
                path, Damaged(variant),
                variant.closed ? ValueChoice::Draw : ValueChoice::MostProbable);
            return;
        case Format::Network:
            EstimateFromNetworkFile(path, Damaged(variant),
                                    variant.closed ? ValueChoice::Draw : ValueChoice::MostProbable);
            return;
    }
}

}  // namespace
}  // namespace kav

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An array and not a pointer to a literal, since `mkdtemp` writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/kavorvex-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    kav::gDir = std::string(pattern) + "/";
    kav::Zaro::sWorkingDir = kav::gDir;
    kav::Zaro::sOutputLevel = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without both selector bytes there is nothing to run.
    if (size < 2) return 0;
    const kav::FormatWord& word = kav::FormatOf(data[0]);
    const kav::Variant variant(data[1]);
    const std::string path = kav::Write(word, std::span(data + 2, size - 2));
    // Only a `Failure` counts as a refusal. Other exceptions leave this function, and the fuzzer
    // then reports the input as a crash.
    try {
        kav::Run(word.format, path, variant);
    } catch (const kav::Failure&) {
        // A broken file is refused: that is what the readers are for.
    }
    return 0;
}
