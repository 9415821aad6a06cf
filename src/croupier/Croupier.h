#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zaro/isc/ItemSetCollection.h"

namespace kav {

class Config;

/// Per support, or per length, the number of patterns that have it.
using Histogram = std::vector<uint64_t>;

/// The front end of a candidate miner, made for one mining job. The database is borrowed and has
/// no gaps in its alphabet. Where it is null the croupier reads the database by name and keeps it,
/// so a collection mined that way must not outlive the croupier.
class Croupier {
public:
    /// The miner for a collection tag such as "chess-all-2000d", which the setting `key` gave.
    static std::unique_ptr<Croupier> Create(const std::string& tag,
                                            std::string_view key = "iscname");
    static std::unique_ptr<Croupier> Create(const Config& config);

    virtual ~Croupier() = default;
    Croupier(const Croupier&) = delete;
    Croupier& operator=(const Croupier&) = delete;

    virtual std::string GetPatternTypeStr() const = 0;
    const std::string& GetDatabaseName() const { return mDatabaseName; }
    virtual std::string BuildOutputFilename() const;

    void SetStoreIscFileType(IscFileType type) { mStoreType = type; }
    void SetChunkIscFileType(IscFileType type) { mChunkType = type; }

    // --- Mining to a file, which appears under its name only when it is complete

    // Both mine into `BuildOutputFilename()` and return its path; the first in the working
    // directory.
    std::string MinePatternsToFile(const Database* db);
    std::string MinePatternsToFile(const std::string& dir, const Database* db);
    /// `outFile` is a path. `dbName` matters only without a database.
    virtual bool MinePatternsToFile(const std::string& dbName, const std::string& outFile,
                                    const Database* db) = 0;

    // --- Mining to memory

    virtual bool CanDealOnline() const { return false; }
    /// What does not fit under the memory cap is merged into a file in the merge directory; the
    /// collection then streams from that file.
    virtual ItemSetCollection::Ptr MinePatternsToMemory(const Database* db);
    /// The default is the working directory, where later runs find the file.
    void SetMergeDirectory(std::string dir) { mMergeDirectory = std::move(dir); }
    /// The merged file's name, whose extension gives its type. The default is the collection's tag
    /// with the extension of the chunks.
    void SetMergedFileName(std::string name) { mMergedFileName = std::move(name); }
    virtual void InitOnline(const Database& db) { mDatabase = &db; }
    /// Stamps a collection of mined sets with the facts of the run, and sorts it.
    virtual void SetIscProperties(ItemSetCollection& collection);

    // --- What the miner calls back

    /// Its buffer is full.
    virtual void MinerIsErVolVanCBFunc(ItemSetList sets);
    /// It has finished, and these are its last sets.
    virtual void MinerIsErMooiKlaarMeeCBFunc(ItemSetList sets);
    /// It has finished a histogram.
    virtual void HistogramMiningIsHistoryCBFunc(const Histogram& histogram);

protected:
    Croupier() = default;
    explicit Croupier(const Config& config);

    IscFileType GetStoreType() const { return mStoreType.value_or(IscFileType::Binary); }
    std::string GetMergeDirectory() const;

    const Database* mDatabase = nullptr;  ///< Set by `InitOnline`.
    std::string mDatabaseName;
    std::optional<IscFileType> mStoreType;  ///< Only when one was asked for.
    IscFileType mChunkType = IscFileType::Binary;
    std::optional<std::string> mMergedFileName;

private:
    std::optional<std::string> mMergeDirectory;
};

}  // namespace kav
