#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/MiningOptions.h"
#include "qtils/Config.h"

namespace kav {

class CodeTable;
class Database;
class ItemSetCollection;

/// The parts of a run directory's name.
struct CompressTag {
    std::string iscName;
    std::string pruneStrategy;
    std::string timeStamp;
};

/// A code-table file of a run directory, with the report point that its name tells.
struct Snapshot {
    uint32_t minSup = 0;
    uint64_t numCandidates = 0;
    std::string fileName;  ///< Without the directory.
};

/// Runs one instance of a configuration, which it borrows. Its static operations are the
/// experiment pipeline that the task handlers share.
class KavMain {
public:
    /// The edition, as named in the marker file of every compression run.
    static constexpr std::string_view kavVersion = "orvex beta";

    /// Reads the task class and applies the process-wide settings.
    explicit KavMain(Config& config);

    /// Lets the handler of the task class perform its command, in its own working directory.
    void Execute();

    // --- A compression experiment that keeps its results. Each returns the run directory, which
    // is named by the tag. Without a tag it is claimed under the first free time stamp from the
    // run's start on; a caller that brings one sees to it that no other run has it.

    /// Fetches the database, provides the candidates and compresses.
    static std::string Compress(const Config& config, const std::string& tag = {});
    /// Compresses a database at hand, from candidates that are mined for this run alone.
    static std::string CompressAfresh(const Config& config, Database& db, const std::string& tag);
    /// `start` is when the run began (0: now).
    static std::string DoCompress(const Config& config, Database& db, ItemSetCollection& collection,
                                  const std::string& tag = {}, std::time_t start = 0);

    // --- Candidates. The database has no gaps in its alphabet, and outlives the collection.

    /// Fails as `ProvideItemSetCollection` would where it has to mine, before any database is
    /// read: on a name that tells the miner nothing it can mine, and on the `iscStoreType` of
    /// `config`. A collection of that name that is found passes, to be opened as it is. An
    /// `iscChunkType` that names no type is refused in either case.
    static void CheckMiningSettings(const std::string& name, const Config& config);
    /// Fails on a name that tells the miner nothing it can mine, as `MineItemSetCollection` would,
    /// and on one that ends in any file's extension but that of a collection, or in two: what is
    /// mined is written under the name that was looked for. `key` is the setting that gave it.
    static void CheckMinable(const std::string& name, std::string_view key = "iscname");
    /// Opens the named collection when there is one, and mines it otherwise.
    static std::unique_ptr<ItemSetCollection> ProvideItemSetCollection(
        const std::string& name, const Database& db, const MiningOptions& options);
    static std::unique_ptr<ItemSetCollection> MineItemSetCollection(const std::string& name,
                                                                    const Database& db,
                                                                    const MiningOptions& options);
    /// For a compressor that makes its own candidates: all sets above every possible support.
    static std::unique_ptr<ItemSetCollection> MakeEmptyCollection(const Database& db);

    // --- A finished code table by `algo` and `prunestrategy`, without reports or result files.
    // It borrows the database.

    /// Fails on a setting that making such a table would refuse (`algo`, `prunestrategy`, the
    /// words of the cover and of the mining, a collection name that cannot be mined), before a
    /// task reads its database.
    static void CheckCodeTableSettings(const Config& config);
    /// From candidates mined for this call alone, whatever collection of that name there is.
    static std::unique_ptr<CodeTable> CreateCodeTable(Database& db, const Config& config);
    static std::unique_ptr<CodeTable> CreateCodeTable(Database& db, const Config& config,
                                                      ItemSetCollection& collection);
    /// From the collection `iscname`. With `zap`, one that has to be mined leaves no file.
    static std::unique_ptr<CodeTable> ProvideCodeTable(Database& db, const Config& config,
                                                       bool zap);

    /// Mines and runs a compressor of any family, with its reports and snapshots in `outputDir`.
    static void MineAndWriteCodeTables(const std::string& outputDir, Database& db,
                                       const Config& config, bool zap);

    // --- The snapshots of earlier runs. A form with a `Config` keeps to the range `minsups`, and
    // without `dir` looks in `ctdir`. A loaded table is a cover-full one that has not covered yet.

    static CompressTag ParseCompressTag(std::string_view path);
    /// Looks in the working, experiment, data and repository directories.
    static std::string FindCodeTableFullDir(const std::string& dir);

    /// Ascending by support, and within one support the latest first; never empty. A range reads
    /// like "10-20", "10-max" or "min-max".
    static std::vector<Snapshot> LoadCodeTableFileList(std::string_view range,
                                                       const std::string& dir);
    static std::vector<Snapshot> LoadCodeTableFileList(const Config& config,
                                                       const std::string& dir = {});

    /// That of the lowest support.
    static std::unique_ptr<CodeTable> LoadFirstCodeTable(Database& db, const std::string& dir);
    static std::unique_ptr<CodeTable> LoadFirstCodeTable(const Config& config, Database& db,
                                                         const std::string& dir = {});
    /// That of the highest support.
    static std::unique_ptr<CodeTable> LoadLastCodeTable(Database& db, const std::string& dir);
    static std::unique_ptr<CodeTable> LoadLastCodeTable(const Config& config, Database& db,
                                                        const std::string& dir = {});
    static std::unique_ptr<CodeTable> LoadCodeTableForMinSup(const Config& config, Database& db,
                                                             uint32_t minSup,
                                                             const std::string& dir = {});

    /// `LoadLastCodeTable` of the repository's first run whose name begins so; null without one.
    static std::unique_ptr<CodeTable> RetrieveCodeTable(const std::string& name, Database& db);
    static std::unique_ptr<CodeTable> RetrieveCodeTable(const Config& config, Database& db);

private:
    Config& mConfig;
    std::string mTaskClass;
};

}  // namespace kav
