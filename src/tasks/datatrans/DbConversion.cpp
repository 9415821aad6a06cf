/*
 * Takes one database from its settings to a rewritten file. The constructor reads and checks the
 * settings, then retrieves the database; Run passes it through the steps in a fixed order and
 * writes it. Each step looks at its own setting, returns at once when that is off, and otherwise
 * changes mDb in place or replaces it. The steps also share mName, which grows by a suffix for
 * those that pass one to BeginStep, and which names the output unless dbOutName is set.
 */
#include "tasks/datatrans/DbConversion.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "qtils/FileUtils.h"
#include "qtils/StringUtils.h"
#include "qtils/Word.h"
#include "zaro/Zaro.h"
#include "zaro/db/ClassedDatabase.h"
#include "zaro/db/DbFile.h"

namespace kav {
namespace {

constexpr std::string_view kBlanks = StringUtils::kWhitespace;

/// The numbers of a list, each read as a setting reads a number. Only blanks may be repeated
/// between the entries.
template <class Number>
std::vector<Number> ParseList(const Config& config, std::string_view key,
                              std::string_view delimiters) {
    const auto list = config.Read<std::string>(key);
    std::vector<Number> numbers;
    for (const std::string& entry : StringUtils::Tokenize(list, delimiters, kBlanks)) {
        // Between blanks an empty entry means nothing and is skipped. With a comma as the
        // delimiter it stands for a missing number, so it goes on to ReadNumber like any other
        // entry.
        if (entry.empty() && delimiters == kBlanks) continue;
        const std::optional<Number> number = StringUtils::ReadNumber<Number>(entry);
        if (!number) {
            throw Failure(Format("convertdb -- '%s' is not a number that fits.", entry),
                          Format("%s = %s", key, list));
        }
        numbers.push_back(*number);
    }
    return numbers;
}

/// What the list alone shows: a column counts from 1 and is named once. The database tells how
/// many columns there are.
void CheckColumnNumbers(const std::vector<uint32_t>& numbers, const std::string& list) {
    for (auto number = numbers.begin(); number != numbers.end(); ++number) {
        // The search covers just the entries before this one and returns `number` itself when none
        // of them is equal. For 3,1,3 the last entry finds the first 3, and is refused.
        if (*number == 0 || std::find(numbers.begin(), number, *number) != number) {
            throw Failure(Format("convertdb -- Cannot select column %d.", *number),
                          Format("dbOutSelectColumns = %s; takes each column, from 1, once", list));
        }
    }
}

/// Keeps the columns with these numbers, counted from 1, in this order.
void KeepColumns(Database& db, const std::vector<uint32_t>& numbers) {
    ItemSetList others = db.GetColumnDefinition();
    ItemSetList kept;
    for (const uint32_t number : numbers) {
        // The count of columns is known here, so the upper bound is checked now. A null slot marks
        // a column that an earlier number has already taken.
        if (number == 0 || number > others.size() || !others[number - 1]) {
            throw Failure(Format("convertdb -- Cannot select column %d.", number),
                          Format("dbOutSelectColumns takes each of 1 to %d once", others.size()));
        }
        // Moving the column out leaves the null that the check above looks for, and in the end
        // `others` holds just the columns to drop. With three columns and the numbers 3,1, `kept`
        // becomes the third and the first, and the second stays behind.
        kept.push_back(std::exchange(others[number - 1], nullptr));
    }
    // The leftover columns are united first, so that their items go in a single removal.
    const ItemSetPtr removed = db.CreateItemSet({});
    for (const ItemSetPtr& column : others) {
        if (column) removed->Unite(*column);
    }
    db.RemoveItems(*removed);
    db.SetColumnDefinition(std::move(kept));
}

DbFileType ReadRequiredEncoding(const Config& config, std::string_view key) {
    return DbFile::RequireType(config.Read<std::string>(key), key);
}

/// Only these encodings are written, so only they are offered.
constexpr Word<DbFileType> kWrittenEncodings[] = {{"kav", DbFileType::Kav}};

DbFileType ReadOutEncoding(const Config& config) {
    constexpr std::string_view kKey = "dboutencoding";
    const auto word = config.Read<std::string>(kKey);
    // An empty word is accepted and passed on as None, so the choice is left to the database's
    // Write.
    if (word.empty()) return DbFileType::None;
    // This encoding is a known word, so it gets a message of its own; RequireWord would report it
    // as unknown.
    if (DbFile::StringToType(word) == DbFileType::Fimi) {
        throw Failure("convertdb -- FIMI files are read, but not written.",
                      AllowedWords(kWrittenEncodings, kKey, word));
    }
    return RequireWord(kWrittenEncodings, word, kKey, "Unknown database encoding: ");
}

/// The switches of the steps, which are checked before the database is read.
constexpr std::string_view kSwitches[] = {
    "dbouttranspose", "dbouttranslatefw", "dboutorderintrans", "dboutremovedoubleitems",
    "dbOutBinned",    "dbOutUnbinned",    "dboutclassed",      "dboutremovedoubletransactions",
};

/// Nothing when the key is absent; a value that is set must lie from `low` to `high`.
template <class Number>
std::optional<Number> ReadOptional(const Config& config, std::string_view key, Number low,
                                   Number high) {
    // Absence is kept apart from 0, because for some steps 0 is a real setting: a
    // dboutremovetranslongerthan of 0 is a limit, while a missing key switches the step off.
    if (!config.KeyExists(key)) return std::nullopt;
    return config.ReadWithin<Number>(key, low, high);
}

}  // namespace

DbConversion::Steps DbConversion::ReadSteps(const Config& config) {
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    Steps steps{
        // A factor of 0 would leave the counts as they are, and not make them 0.
        .countFactor = ReadOptional<uint32_t>(config, "dbcntmultiplier", 1, kMost).value_or(1),
        .alphabetSize =
            ReadOptional<uint32_t>(config, "usealphabetsize", 0, kMaxAlphabetSize).value_or(0),
        .selection = config.Read<std::string>("dbOutSelectColumns", "all"),
        .columns = {},
        .maxRowLength = ReadOptional<uint32_t>(config, "dboutremovetranslongerthan", 0, kMost),
        .maxFrequency = ReadOptional<float>(config, "dboutremovefrequentitems", 0, 1),
        .removedItems = {},
    };
    if (steps.selection != "all") {
        steps.columns = ParseList<uint32_t>(config, "dbOutSelectColumns", ",");
        CheckColumnNumbers(steps.columns, steps.selection);
    }
    if (config.KeyExists("dboutremoveitems")) {
        steps.removedItems = ParseList<Item>(config, "dboutremoveitems", kBlanks);
    }
    // The values are dropped here, as IsOn reads them again when a step's turn comes. A new switch
    // must be added to kSwitches to be checked this early.
    for (const std::string_view key : kSwitches) config.Read<bool>(key, false);
    return steps;
}

// Members are initialised in the order of their declaration, and this constructor depends on it:
// mOutEncoding and mSteps come before mDb so that bad settings fail first, and mDirectory and
// mPartlyReadFile come after it because they ask it for its paths. The configuration is kept by
// reference and must outlive this object.
DbConversion::DbConversion(const Config& config)
    : mConfig(config),
      mName(config.Read<std::string>("dbname")),
      mOutEncoding(ReadOutEncoding(config)),
      mSteps(ReadSteps(config)),
      mDb(Database::RetrieveDatabase(mName, ItemSetType::Uint16,
                                     ReadRequiredEncoding(config, "dbinencoding"))),
      mDirectory(mDb->GetPath()),
      mPartlyReadFile(mDb->HasUnreadRows() ? mDb->GetFullPath() : "") {}

// The order here is also the order of the suffixes: "chess" with a count factor of 2 and binning
// becomes "chess[multi,2][binned]". Moving a step changes both the data that later steps see and
// the name of the result.
void DbConversion::Run() {
    PrintAbove(1, " * Processing Data: ");
    MultiplyCounts();
    SetAlphabetSize();
    Transpose();
    SelectColumns();
    Translate();
    SortWithinRows();
    RemoveDoubleItems();
    RemoveLongRows();
    RemoveFrequentItems();
    Bin();
    UnBin();
    ExtractClasses();
    RemoveItems();
    RemoveDuplicateRows();
    Write();
    // The carriage return goes back over the progress line, and the trailing blanks cover what a
    // longer step text left there.
    PrintAbove(1, "\r * Processing Data: Finished                  \n");
}

void DbConversion::BeginStep(std::string_view progress, std::string_view suffix) {
    PrintAbove(1, "\r * Processing Data: %s", progress);
    mName += suffix;
}

void DbConversion::MultiplyCounts() {
    const uint32_t factor = mSteps.countFactor;
    // A factor of 1, which is also the value for an absent key, changes nothing and so leaves no
    // suffix.
    if (factor == 1) return;
    BeginStep("Multiplying Counts", Format("[multi,%d]", factor));
    mDb->MultiplyCounts(factor);
}

void DbConversion::SetAlphabetSize() {
    const uint32_t size = mSteps.alphabetSize;
    // An absent key is read as 0, so 0 means that no size was given.
    if (size == 0) return;
    BeginStep("Given Alphabet Size  ");
    // The size may be larger than the items need, but not smaller: if they need 76, then 76 is
    // accepted and 75 is refused.
    if (const size_t needed = mDb->GetRowsBound(); size < needed) {
        throw Failure(Format("Setting 'usealphabetsize' is %d, but the database's items need an "
                             "alphabet of at least %d.",
                             size, needed),
                      Format("usealphabetsize = %d", size));
    }
    mDb->SetAlphabetSize(size);
}

void DbConversion::Transpose() {
    if (!IsOn("dbouttranspose")) return;
    BeginStep("Transposing Data  ", "[transposed]");
    // The new database takes the place of the old one. The output directory and the path of a
    // partly read input were saved by the constructor, so they don't depend on what the
    // replacement knows of its origin.
    mDb = mDb->Transpose();
}

void DbConversion::SelectColumns() {
    const std::string& selection = mSteps.selection;
    if (selection == "all") return;
    // Named by the numbers as read, not by their text, which may go on after them ("5 /x").
    BeginStep("Selecting Columns ", "[SC-" + Join(mSteps.columns, ",") + "]");
    // Column numbers refer to the column definition, so without one there is nothing to select
    // from.
    if (!mDb->HasColumnDefinition()) {
        throw Failure("You can only select columns from a database that has a column definition!");
    }
    KeepColumns(*mDb, mSteps.columns);
}

void DbConversion::Translate() {
    if (!IsOn("dbouttranslatefw")) return;
    BeginStep("Translating Forward");
    // A file with a translator holds codes, and translating those as values would garble them.
    if (mDb->GetItemTranslator() != nullptr) mDb->TranslateBackward();
    // Without another database to follow, the translation ends here with the database's own
    // alphabet.
    if (!mConfig.KeyExists("usealphabetfrom")) return mDb->TranslateForward();

    const std::unique_ptr<Database> other = Database::RetrieveDatabase(
        mConfig.Read<std::string>("usealphabetfrom"), mDb->GetDataType());
    // Checked before mDb is given anything of the other database, since its translator is
    // dereferenced below.
    if (other->GetItemTranslator() == nullptr) {
        throw Failure("convertdb -- Item translator required when using 'useAlphabetFrom' option.",
                      other->GetFullPath());
    }
    // The borrowed translator has to be in place before TranslateForward, which would otherwise
    // work without it. The alphabet follows once the items are in the other database's codes.
    mDb->SetItemTranslator(*other->GetItemTranslator());
    try {
        mDb->TranslateForward();
        mDb->UseAlphabetFrom(*other);
    } catch (const Failure& failure) {
        // The first message is kept, and the detail is replaced by one that names the setting, as
        // the cause lies in the choice of the other database.
        throw Failure(failure.what(),
                      Format("usealphabetfrom = %s; its item translator and alphabet must hold "
                             "every item of the database",
                             mConfig.Read<std::string>("usealphabetfrom")));
    }
}

void DbConversion::SortWithinRows() {
    if (!IsOn("dboutorderintrans")) return;
    BeginStep("Sorting within Rows");
    mDb->SortWithinRows();
}

void DbConversion::RemoveDoubleItems() {
    if (!IsOn("dboutremovedoubleitems")) return;
    BeginStep("Removing double Items");
    mDb->RemoveDoubleItems();
}

void DbConversion::RemoveLongRows() {
    // This tests whether a limit was given and not its value, so a limit of 0 still runs the step.
    if (!mSteps.maxRowLength) return;
    const uint32_t length = *mSteps.maxRowLength;
    BeginStep(Format("Removing Transactions Longer than %d items", length),
              Format("[maxlen%d]", length));
    mDb->RemoveTransactionsLongerThan(length);
}

void DbConversion::RemoveFrequentItems() {
    if (!mSteps.maxFrequency) return;
    const float fraction = *mSteps.maxFrequency;
    BeginStep(Format("Removing Items More Frequent than %.3f%%", fraction),
              Format("[maxfreq%.3f]", fraction));
    mDb->RemoveFrequentItems(fraction);
}

void DbConversion::Bin() {
    if (!IsOn("dbOutBinned")) return;
    BeginStep("Binning Database     ", "[binned]");
    mDb->Bin();
}

void DbConversion::UnBin() {
    if (!IsOn("dbOutUnbinned")) return;
    BeginStep("Unbinning Database   ", "[unbinned]");
    mDb->UnBin();
}

void DbConversion::ExtractClasses() {
    if (!IsOn("dboutclassed")) return;
    BeginStep("Classing Database    ", "[classed]");
    // Extraction takes its labels from the class definition, so a database without classes is
    // refused before it is replaced.
    if (mDb->GetNumClasses() == 0) {
        throw Failure("DataTransformTH::ConvertDB() -- No class definition in DB!");
    }
    mDb = std::make_unique<ClassedDatabase>(*mDb, /*extract=*/true);
    // Taking the labels out leaves the standard lengths of the rows with their class items, and the
    // file's header is to state those of the rows that it holds.
    mDb->RecomputeStdLengthsQuietly();
}

void DbConversion::RemoveItems() {
    if (!mSteps.removedItems) return;
    const std::vector<Item>& items = *mSteps.removedItems;
    constexpr size_t kMostItemsNamed = 5;
    // Up to five items are written out in the name, without separators: 3 and 17 give "[min317]".
    // Six items give "[min6items]", which keeps a long list from making a long file name.
    BeginStep("Removing some items    ", items.size() > kMostItemsNamed
                                             ? Format("[min%ditems]", items.size())
                                             : Format("[min%s]", Join(items, "")));
    mDb->RemoveItems(items);
}

void DbConversion::RemoveDuplicateRows() {
    // This comes after all the steps that take items away, so rows that became equal through them
    // count as duplicates too.
    if (!IsOn("dboutremovedoubletransactions")) return;
    BeginStep("Removing double Transactions", "[unique]");
    mDb->RemoveDuplicateTransactions();
}

void DbConversion::Write() {
    BeginStep("Writing Data              ");
    const auto givenName = mConfig.Read<std::string>("dbOutName", "");
    // A given name replaces the collected one entirely, suffixes included.
    const std::string& name = givenName.empty() ? mName : givenName;
    // This must come before Write, as the rows could not be recovered once the input was
    // overwritten.
    ProtectUnreadRows(name);
    mDb->Write(name, mDirectory, mOutEncoding);
}

// The name is taken by value, and directory and extension are local copies, because
// DeterminePathFileExt is handed all three as variables; mDirectory and the name that Write uses
// stay as they were. Comparing files instead of names also catches an output that reaches the
// input by another spelling of its path.
void DbConversion::ProtectUnreadRows(std::string outName) const {
    std::string directory = mDirectory;
    std::string extension = DbFile::TypeToExt(DbFileType::Kav);
    const std::string path =
        Database::DeterminePathFileExt(directory, outName, extension, DbFileType::Kav);
    if (FileUtils::IsSameFile(path, mPartlyReadFile)) {
        throw Failure("convertdb -- Rows beyond the header's count would be lost.", path);
    }
}

}  // namespace kav
