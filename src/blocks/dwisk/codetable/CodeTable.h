#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "blocks/dwisk/codetable/SizeSum.h"
#include "zaro/CodeLength.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

class ItemSetCollection;
class LogFile;

/// How an element leaves a code table.
enum class Deletion {
    Pending,    ///< `CoverDB` and then `CommitLastDel` or `RollbackLastDel` must follow.
    Immediate,  ///< At once and for good, without a cover: for an element of usage 0.
    Recorded,   ///< Pending, and once committed still open to `RollbackAllDels`.
};

enum class ChangeType { None, Add, Delete };

/// An element, borrowed from its table, with the usage that it has there.
struct Code {
    const ItemSet* set;
    uint32_t usage;
};

/// The model of a database: item sets of two or more items (the elements) in cover order, and one
/// singleton code per item, each with its usage. It borrows the database and holds a reference to
/// every element. `UseThisStuff` comes first.
///
/// One change is pending at a time: `Add` or `Del`, then `CoverDB(GetCurStats())`, then the
/// matching commit or rollback. In between, the previous statistics describe the table without the
/// change and the current ones the table with it; afterwards the two are equal.
///
/// Pre-accept pruning alone nests changes. While an addition is pending, `Deletion::Recorded` and
/// `CoverDB(GetPruneStats())` try a deletion; `CommitLastDel` makes those statistics the current
/// ones and `RollbackLastDel` drops them, and neither touches the previous ones. `CommitAdd` with
/// `CommitAllDels`, or `RollbackAllDels` with `RollbackAdd`, then settles everything.
///
/// An operation that a variant does not offer fails with its name.
class CodeTable {
public:
    virtual ~CodeTable() = default;
    CodeTable& operator=(const CodeTable&) = delete;

    // The factories are defined in blocks/, which knows every table.
    static std::unique_ptr<CodeTable> Create(const std::string& typeName, ItemSetType type);
    static std::unique_ptr<CodeTable> CreateCTForClassification(const std::string& typeName,
                                                                ItemSetType type);
    /// A table with the file's elements and usages, not covered; null when nothing is at the path.
    static std::unique_ptr<CodeTable> LoadCodeTable(const std::string& path, Database& db,
                                                    const std::string& typeName = "coverfull");

    /// A copy, without a pending change or a change log, that another thread may drive.
    virtual std::unique_ptr<CodeTable> Clone() const;
    /// The failure of `Clone` on this kind of table; none when it can be copied. Like the next
    /// one it needs no database, so that a run can be refused before it begins.
    virtual std::optional<Failure> CloneRefusal() const;
    /// The failure of pruning before a candidate is decided on; none when the table can do that.
    virtual std::optional<Failure> PrePruningRefusal() const;

    /// Binds the database, whose alphabet has no gaps, and starts with singletons alone.
    /// `maxSetLength` is the longest candidate to expect; 0 stands for the longest row. An empty
    /// start leaves the standard code table's size out of this and every later size of the table.
    virtual void UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                              uint32_t maxSetLength = 0, uint32_t minSupport = 0);
    virtual void SetDatabase(Database& database) { db = &database; }
    Database& GetDatabase() const { return *db; }

    virtual std::string GetShortName() const = 0;
    virtual std::string GetConfigName() const = 0;
    /// Whether a candidate must carry its occurrence rows when it is added.
    virtual bool NeedsDBOccurrences() const { return false; }
    virtual bool NeedsCachedValues() const { return false; }

    // --- Changes

    /// Inserts the candidate tentatively. `CoverDB` and then a commit or a rollback must follow.
    virtual void Add(ItemSetPtr candidate, uint64_t candidateId) = 0;
    /// `element` is the table's very own set, not an equal one.
    virtual void Del(const ItemSet& element, Deletion how) = 0;
    virtual void CoverDB(CoverStats& stats) = 0;

    virtual void CommitAdd(bool updateLog) = 0;
    virtual void CommitLastDel(bool updateLog) = 0;
    virtual void CommitAllDels(bool updateLog);
    virtual void RollbackAdd() = 0;
    virtual void RollbackLastDel() = 0;
    virtual void RollbackAllDels();
    /// Brings back the usages of before the last cover.
    virtual void RollbackCounts() = 0;

    // Change, cover and commit in one step: a decision taken on another table is replayed.
    virtual void AddAndCommit(ItemSetPtr candidate, uint64_t candidateId);
    virtual void DelAndCommit(const ItemSet& element);
    /// Puts a pruned element back at the place that its `candidateId` gives it.
    virtual void UndoPrune(ItemSetPtr element);

    /// Called once, when a compressor has finished.
    virtual void EndOfDwisk() {}

    // --- Pruning

    /// Every element, ascending by usage.
    virtual ItemSetList GetPrePruneList();
    /// The elements whose usage the last change lowered, in cover order.
    ItemSetList GetPostPruneList();
    /// After the deletion of `list[position]` was committed: adds the elements whose usage it
    /// lowered, and leaves everything behind `position` ascending by usage.
    void UpdatePostPruneList(ItemSetList& list, size_t position);
    void SortPostPruneList(ItemSetList& list, size_t position) const;
    /// The elements of usage 0, in cover order.
    ItemSetList GetSanitizePruneList();

    // --- Elements and usages

    /// The elements in cover order. Unlike `GetItemSetList` it writes to none of them, so it is
    /// safe while other threads' tables share them.
    virtual std::vector<Code> GetCodes() const = 0;
    /// The elements in cover order, each with its `usageCount` up to date.
    virtual ItemSetList GetItemSetList() = 0;
    ItemSetList GetItemSetArray() { return GetItemSetList(); }
    /// Per item a new singleton with the usage of its code.
    virtual ItemSetList GetSingletonList() const;
    ItemSetList GetSingletonArray() const { return GetSingletonList(); }
    /// The number of elements, the pending change included.
    uint32_t GetNumSets() const { return numSets; }
    virtual uint32_t GetUsageCount(const ItemSet& element) const { return element.usageCount; }

    uint32_t GetAlphabetCount(Item item) const { return alphabetCounts[item]; }
    void SetAlphabetCount(Item item, uint32_t count) { alphabetCounts[item] = count; }
    virtual std::span<const uint32_t> GetAlphabetCounts() const;
    double GetStdLength(Item item) const;

    /// Whether every element's `GetUsages()` is exact after each commit (on data without bins).
    virtual bool KeepsUsageRows() const { return false; }
    /// The database's alphabet size in a table that keeps usage rows, otherwise 0.
    size_t GetAlphabetSize() const { return KeepsUsageRows() ? alphabetCounts.size() : 0; }
    /// The rows whose cover uses the item's singleton code.
    virtual const RowList& GetAlphabetUsage(Item item) const;

    // --- Sizes

    CoverStats& GetCurStats() { return curStats; }
    const CoverStats& GetCurStats() const { return curStats; }
    const CoverStats& GetPrevStats() const { return prevStats; }
    CoverStats& GetPruneStats() { return pruneStats; }
    void BackupStats() { prevStats = curStats; }
    void RollbackStats() { curStats = prevStats; }

    /// Fills in the sizes from the usages as they are and the total already in `stats`.
    virtual void CalcTotalSize(CoverStats& stats);
    /// Also brings the current statistics up to date with it.
    virtual double CalcCodeTableSize();
    /// The bits for one row, whatever its bin count; infinite when it needs a code of usage 0.
    virtual double CalcTransactionCodeLength(const ItemSet& row) = 0;
    /// The same, but with the escape code an item of usage 0 costs its entry of `lengths`.
    virtual double CalcTransactionCodeLength(const ItemSet& row, std::span<const double> lengths);
    /// The bits for any database over the same alphabet.
    virtual double CalcEncodedDbSize(const Database& other);
    /// The same, for every kind of table: each row's length times its bin count.
    double SumRowLengths(const Database& other);

    /// Covers the listed rows alone, from nothing; `startAtOne` starts every usage at 1.
    virtual void CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows);
    virtual void CoverMaskedDB(CoverStats& stats, std::span<const uint32_t> rows, bool startAtOne);

    // --- Corrections, for encoding other data with a finished table

    void AddOneToEachUsageCount() { ApplyLaplaceCorrection(1, 1); }
    /// Every usage u becomes u * factor + offset.
    void ApplyLaplaceCorrection(uint32_t factor, uint32_t offset);
    void SetLaplace(uint32_t count) { laplace = count; }
    virtual void NormalizeUsageCounts(uint64_t /*total*/) {}
    /// Adds an escape code for items that the table has never seen.
    virtual void AddSTSpecialCode();

    // --- Only for the tables of a joint compression

    virtual double CalcEncodedDbSize();
    virtual uint32_t GetOldAlphabetCount(Item item) const;
    virtual uint64_t GetSumUsageCounts() const;
    virtual uint32_t GetNumItemSets() const;

    // --- Files

    /// A file that cannot be written is reported and noted for the exit status; the run goes on.
    void WriteToDisk(const std::string& path) const { WriteFileText(path, ToFileText()); }
    /// What `WriteToDisk` writes. It writes to no element.
    std::string ToFileText() const;
    /// Writes a code-table file made before.
    static void WriteFileText(const std::string& path, const std::string& text);
    /// Adds and commits the file's elements with their usages; it does not cover.
    void ReadFromDisk(const std::string& path);
    void WriteStatsFile(const ItemSetCollection& candidates, const std::string& path) const;
    void WriteComparisonFile(const CodeTable& other, const std::string& name,
                             const std::string& otherName, const std::string& path) const;

    /// The database in code numbers: the elements in cover order, then the items.
    virtual std::unique_ptr<Database> EncodeDB(bool withSingletons, const std::string& baseName);
    /// Lists the row's code numbers and returns its encoded length.
    virtual double EncodeRow(const ItemSet& row, std::vector<Item>& codes);
    virtual void WriteCodeFile(const Database& encoded, const std::string& path) const;
    virtual void WriteCodeLengthsToFile(const std::string& path) const;
    virtual void WriteCountsToFile(const std::string& path) const;
    virtual void WriteCover(const CoverStats& stats, const std::string& path);

    /// Borrows the change log; null for none.
    void SetCTLogFile(LogFile* log) { ctLog = log; }
    virtual void UpdateCTLog();
    /// What `UpdateCTLog` writes, unless a variant says otherwise.
    static constexpr std::string_view kLogLine = "log\n";
    /// The context of a failure to pre-prune.
    static constexpr const char* kPrePruningHint = "prunestrategy = pre needs algo = coverfull";

protected:
    CodeTable() = default;
    CodeTable(const CodeTable&) = default;

    /// The elements whose usage the last change lowered, in cover order.
    virtual ItemSetList GetDroppedElements() = 0;
    /// Replaces the elements' usages, given in cover order.
    virtual void SetUsageCounts(std::span<const uint32_t> usages) = 0;
    /// Adds and commits an element of a file, without a cover. Its usage is set afterwards.
    virtual void AddStored(ItemSetPtr element);

    /// The failure of an operation that this kind of table cannot have.
    static Failure Refusal(std::string_view operation, std::string context = {});
    /// The context of a failure to run on several threads.
    std::string SingleThreadHint() const;

    // The mechanism behind an operation that only some variants offer.
    ItemSetList MakeSingletons() const;

    /// The size formula into `stats`, by the rule of this table's start.
    SizeSum BeginSizeSum(CoverStats& stats, uint32_t laplaceCount = 0) const {
        return {stats, laplaceCount, uncountedTableSize};
    }

    Database* db = nullptr;
    ItemSetType dataType = ItemSetType::None;
    uint32_t laplace = 0;        ///< The uses of every code that corrections added.
    bool stSpecialCode = false;  ///< Whether there is an escape code.
    /// The standard code table's size after an empty start, else 0. No size of the table counts
    /// it: an empty start shifts every size alike, and so changes no decision.
    double uncountedTableSize = 0;
    CoverStats prevStats;
    CoverStats curStats;
    CoverStats pruneStats;
    uint32_t numSets = 0;
    std::vector<uint32_t> alphabetCounts;  ///< Per item the usage of its singleton code.
    LogFile* ctLog = nullptr;
    std::string givenName;  ///< The name that `Create` made it by, as the user wrote it.
};

}  // namespace kav
