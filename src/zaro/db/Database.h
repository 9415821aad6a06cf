#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zaro/db/DbFileType.h"
#include "zaro/itemstructs/ItemSet.h"
#include "zaro/itemstructs/ItemTranslator.h"

namespace kav {

class Database;
using DatabaseList = std::vector<std::unique_ptr<Database>>;

enum class DatabaseType { Plain = 0, Classed = 1 };

/// A transaction database: rows of one representation, which it owns, and the statistics that
/// miners and code tables read. A row's `usageCount` is its bin count, the number of transactions
/// it stands for; its `candidateId` is its transaction id.
///
/// Every per-item array is indexed by the item itself and has `GetAlphabetBound()` entries. Mining,
/// compressing and encoding need an alphabet without gaps: call `FillAlphabetGaps` first.
class Database {
public:
    Database() = default;
    /// Takes the rows over. The statistics follow with `ComputeEssentials`.
    Database(ItemSetType type, ItemSetList rows, bool hasBinSizes = false);
    /// A deep copy, without the path and file name.
    Database(const Database& other);
    Database& operator=(const Database&) = delete;
    virtual ~Database() = default;

    /// Always a plain database, without class labels.
    std::unique_ptr<Database> Clone() const;
    virtual DatabaseType GetType() const { return DatabaseType::Plain; }

    // --- Files. Type None reads 128-bit bitmaps where the items fit; encoding None goes by the
    // file's extension.

    /// Looks for the name in the repository directories.
    static std::unique_ptr<Database> RetrieveDatabase(const std::string& name,
                                                      ItemSetType type = ItemSetType::None,
                                                      DbFileType encoding = DbFileType::None);
    static std::unique_ptr<Database> ReadDatabase(const std::string& filename,
                                                  const std::string& path = {},
                                                  ItemSetType type = ItemSetType::None,
                                                  DbFileType encoding = DbFileType::None);
    /// Returns the full path written.
    static std::string WriteDatabase(Database& db, const std::string& filename,
                                     const std::string& path = {},
                                     DbFileType encoding = DbFileType::None);
    static void StoreDatabase(Database& db, const std::string& filename);
    void Write(const std::string& filename, const std::string& path = {},
               DbFileType encoding = DbFileType::None);
    static std::string DeterminePathFileExt(std::string& path, std::string& filename,
                                            std::string& extension, DbFileType encoding);

    void WriteStdLengths(const std::string& path) const;
    void ReadStdLengths(const std::string& path);

    const std::string& GetName() const { return name; }
    const std::string& GetPath() const { return path; }
    const std::string& GetFilename() const { return filename; }
    std::string GetFullPath() const { return path + filename; }
    void SetName(std::string text) { name = std::move(text); }
    void SetPath(std::string text) { path = std::move(text); }
    void SetFilename(std::string text) { filename = std::move(text); }

    /// Whether the file that it was read from goes on after the rows that its header announces.
    bool HasUnreadRows() const { return mHasUnreadRows; }
    void NoteUnreadRows() { mHasUnreadRows = true; }

    // --- Rows

    ItemSetType GetDataType() const { return dataType; }
    const ItemSetList& GetRows() const { return rows; }
    const ItemSet& GetRow(uint32_t row) const { return *rows[row]; }
    /// After changing rows, bring the statistics up to date with `CountAlphabet`.
    ItemSet& EditRow(uint32_t row) { return *rows[row]; }
    uint32_t GetNumRows() const { return static_cast<uint32_t>(rows.size()); }
    uint32_t GetNumTransactions() const { return numTransactions; }
    /// Item occurrences, weighted by the bin counts.
    uint64_t GetNumItems() const { return numItems; }
    /// No row is longer; after items were removed, all may be shorter.
    uint32_t GetMaxSetLength() const { return maxSetLength; }
    bool HasBinSizes() const { return hasBinSizes; }
    bool HasTransactionIds() const { return hasTransactionIds; }
    void SetHasTransactionIds(bool has) { hasTransactionIds = has; }
    /// Takes the rows over, and counts the alphabet again if there is one.
    void SetRows(ItemSetType type, ItemSetList newRows, bool binned);

    static constexpr Item kNoLabel = 0xFFFF;
    /// Only the rows of a `ClassedDatabase` have labels.
    virtual Item GetClassLabel(uint32_t /*row*/) const { return kNoLabel; }

    // --- Alphabet and statistics

    const Alphabet& GetAlphabet() const { return alphabet; }
    size_t GetAlphabetSize() const { return alphabet.size(); }
    /// The largest item plus one; without gaps that is the alphabet's size.
    size_t GetAlphabetBound() const { return alphabet.empty() ? 0 : alphabet.rbegin()->first + 1; }
    /// The largest item of the rows plus one: the smallest alphabet that they fit.
    size_t GetRowsBound() const;
    /// Per item the number of rows that hold it.
    const std::vector<uint32_t>& GetAlphabetNumRows() const { return alphabetNumRows; }
    /// Whether its file lists those numbers too; the file of a part does not.
    bool StoresRowCounts() const { return mStoresRowCounts; }
    /// One new singleton per item, with its count as usage and its number of rows as support.
    ItemSetList GetAlphabetSets() const;

    const std::vector<double>& GetStdLengths() const { return stdLengths; }
    double GetStdDbSize() const { return stdDbSize; }
    double GetStdCtSize() const { return stdCtSize; }

    /// Determines whichever of alphabet, standard lengths and longest row is still missing.
    void ComputeEssentials();
    /// False when there already is an alphabet.
    bool DetermineAlphabet();
    /// Rows are always counted too; `countRows` has those counts stored in the file.
    void CountAlphabet(bool countRows = false);
    void ComputeStdLengths(bool laplace = false);
    /// The standard lengths of the current counts, by the rule that the present ones follow.
    /// Prints nothing.
    void RecomputeStdLengthsQuietly();
    void DetermineMaxSetLength();

    /// Adds the missing items below the largest one, with count 0.
    void FillAlphabetGaps();
    /// For a reader that knows the counts before it has the rows.
    void SetAlphabet(Alphabet counts);
    void SetAlphabetSize(size_t size);
    void UseAlphabetFrom(const Database& other, bool copyStdLengths = false);

    // --- Item sets in the database

    /// A set of this database's type and alphabet.
    ItemSetPtr CreateItemSet(std::span<const Item> items, const ItemSetCounts& counts = {}) const {
        return ItemSet::Create(dataType, items, GetAlphabetBound(), counts);
    }

    /// Sets the set's `support` and `numOccs`.
    void CalcSupport(ItemSet& set) const;
    uint32_t GetSupport(const ItemSet& set, uint32_t* numRows = nullptr) const;
    bool IsItemSetInDatabase(const ItemSet& set) const;

    /// Sets the set's `stdLength`. The sum is made in single precision and in ascending item order,
    /// and stored results and candidate orders depend on that: every standard length of a set is
    /// made here, so that a set read back from any collection file sorts as it did before.
    void CalcStdLength(ItemSet& set) const;
    /// The same for ascending items, as a set holds them.
    double CalcStdLength(std::span<const Item> items) const;

    /// Gives the set its occurrence rows and, with `recount`, its support.
    void DetermineOccurrences(ItemSet& set, bool recount = true) const;
    /// Lists per item the rows that hold it, which speeds up the queries above. From then on the
    /// lists follow every change of the rows.
    void EnableFastDBOccurences();
    /// Needs `EnableFastDBOccurences`.
    const RowList& GetOccurrenceList(Item item) const { return occurrenceLists[item]; }

    // --- Definitions

    /// Null when the items are the ones the data came with.
    const ItemTranslator* GetItemTranslator() const {
        return itemTranslator ? &*itemTranslator : nullptr;
    }
    void SetItemTranslator(std::optional<ItemTranslator> translator);

    /// For tabular data: per column the items that occur in it.
    bool HasColumnDefinition() const { return !columnDefinition.empty(); }
    const ItemSetList& GetColumnDefinition() const { return columnDefinition; }
    void SetColumnDefinition(ItemSetList columns) { columnDefinition = std::move(columns); }

    /// The items that are classes.
    const std::vector<Item>& GetClassDefinition() const { return classDefinition; }
    uint32_t GetNumClasses() const { return static_cast<uint32_t>(classDefinition.size()); }
    void SetClassDefinition(std::vector<Item> classes) { classDefinition = std::move(classes); }

    // --- Removals

    /// Takes the set out of every row that holds all of it.
    void RemoveFromDatabase(const ItemSet& set);
    /// Rows left empty go as well.
    void RemoveItems(std::span<const Item> items);
    void RemoveItems(const ItemSet& items);
    void RemoveFrequentItems(float fraction);
    void RemoveTransactionsLongerThan(uint32_t length);
    void RemoveDoubleItems();
    void RemoveDuplicateTransactions();

    // --- Reshaping in place

    void Bin();
    void UnBin();
    /// Applies a comma-separated list of "bin" and "unbin".
    void Transform(std::string_view words);
    void MultiplyCounts(uint32_t factor);
    /// Seed 0 leaves the random generator as it is.
    void RandomizeRowOrder(uint32_t seed = 0);
    void SortWithinRows();
    virtual void SwapRows(uint32_t a, uint32_t b);
    /// Keeps every row's length and every item's count. 0 swaps: one per item occurrence.
    /// It seeds the random generator anew, so that no two copies come out alike.
    void SwapRandomise(uint64_t numSwaps);

    /// Codes the items by descending count.
    ItemTranslator BuildItemTranslator() const;
    /// From the items' own values to codes, and back. Columns, classes and labels go along.
    void TranslateForward();
    void TranslateBackward();

    // --- New databases. A part keeps the whole alphabet and the translator.

    std::unique_ptr<Database> Transpose() const;
    /// The rows `from` to `to`, both included; null when there are no such rows.
    std::unique_ptr<Database> Subset(uint32_t from, uint32_t to) const;
    /// Splits the rows into `count` runs of consecutive rows; the last one takes the remainder.
    DatabaseList Split(uint32_t count) const;
    /// First the rows that lack the set, then those that hold it. Labelled rows keep their labels.
    DatabaseList SplitOnItemSet(const ItemSet& set) const;
    /// Per class item the rows that hold it, without that item.
    DatabaseList SplitForClassification(std::span<const Item> classes) const;
    /// With `randomize` this database's own rows are shuffled first.
    std::vector<ItemSetList> SplitForCrossValidation(uint32_t numFolds, bool randomize);
    DatabaseList SplitForCrossValidationIntoDBs(uint32_t numFolds, bool randomize);
    static std::unique_ptr<Database> Merge(std::span<const Database* const> databases);
    static std::unique_ptr<Database> Merge(const Database& a, const Database& b);
    /// A part made of the given rows, which it takes over.
    std::unique_ptr<Database> MakePart(ItemSetList partRows) const;

protected:
    /// Row i becomes the old row `sources[i]`; one that is named again is cloned. Every removal,
    /// reordering and repetition of rows goes through here, so that labels can follow.
    virtual void SelectRows(const RowList& sources);
    /// Replaces every item, wherever it stands, and leaves the statistics to the caller.
    virtual void RecodeItems(const std::function<Item(Item)>& recode);
    /// A part of this database's own kind, made of clones of these rows.
    virtual std::unique_ptr<Database> SelectPart(const RowList& numbers) const;

    /// The numbers of the rows that pass the test, and clones of such rows.
    RowList FindRows(const std::function<bool(uint32_t row)>& test) const;
    ItemSetList CloneRows(const RowList& numbers) const;
    /// Gives a new database this one's alphabet and translator, and its own statistics.
    void SetUpPart(Database& part) const;

    ItemSetList rows;
    ItemSetType dataType = ItemSetType::None;
    uint32_t numTransactions = 0;
    uint64_t numItems = 0;
    uint32_t maxSetLength = 0;
    bool hasBinSizes = false;
    bool hasTransactionIds = false;

    std::string name = "unknown";
    std::string filename;
    std::string path;

    Alphabet alphabet;
    std::vector<uint32_t> alphabetNumRows;
    std::vector<RowList> occurrenceLists;
    bool fastDbOccurrences = false;

    std::vector<double> stdLengths;
    bool stdLaplace = false;
    double stdDbSize = 0;
    double stdCtSize = 0;

    std::optional<ItemTranslator> itemTranslator;
    ItemSetList columnDefinition;
    std::vector<Item> classDefinition;

private:
    static uint32_t CheckedTransactions(uint64_t count);
    void CountTotals();
    /// Brings all that follows from the rows up to date, but the standard lengths. Prints nothing.
    void Recount() { Recount(alphabet); }
    void Recount(Alphabet items);
    void ReplaceAlphabet(Alphabet items);
    void FitSetsToAlphabet();
    void RefreshOccurrenceLists();
    void RecountAfterRemoval();

    template <class Visitor>
    void ForEachRowWith(const ItemSet& set, Visitor visit) const;

    bool mStoresRowCounts = false;
    bool mHasUnreadRows = false;
};

/// The failure "Item not in alphabet!".
Failure ItemNotInAlphabet(size_t item);

}  // namespace kav
