#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Config.h"
#include "zaro/db/Database.h"

namespace kav {

/// Draws random samples of the database `dbname`, and compresses them the way that the earlier run
/// in `ctdir` compressed all of it. Every table it gives has had one added to each usage.
class Resampling {
public:
    /// Its table borrows the whole database, and so must not outlive the `Resampling`.
    struct Sample {
        std::unique_ptr<Database> db;
        std::unique_ptr<CodeTable> table;
    };

    /// Claims the directory `ctdir` + `outputStem` + time stamp, and seeds the random numbers. Each
    /// draw makes `samplesPerDraw` samples.
    Resampling(const Config& config, const std::string& outputStem, uint32_t samplesPerDraw);

    uint32_t GetNumTimes() const { return mNumTimes; }
    const std::string& GetOutputDir() const { return mOutputDir; }
    const Database& GetWhole() const { return *mWhole; }
    /// The final table of the earlier run.
    CodeTable& GetWholeTable() const { return *mWholeTable; }

    /// Without `putback` the samples divide the database among them. Their files and runs go to
    /// the output directory.
    std::vector<Sample> DrawAndCompress();

private:
    void ReadEarlierRun(const std::string& dir);
    std::vector<ItemSetList> DrawRows(uint32_t numSamples);
    /// Of the sample that has been written under this name; returns the run directory.
    std::string Compress(const std::string& name) const;
    std::unique_ptr<CodeTable> LoadFinalTable(const std::string& runDir);

    // Read before the database, so that a bad value costs no reading.
    bool mPutBack = false;
    uint32_t mSamplesPerDraw = 0;
    std::string mRunDir;
    uint32_t mNumTimes = 0;
    std::optional<uint32_t> mPickNumRows;
    std::unique_ptr<Database> mWhole;
    std::unique_ptr<CodeTable> mWholeTable;
    Config mEarlierConfig;
    std::string mOutputDir;
    uint32_t mSampleSize = 0;  ///< Only with `putback`.
};

}  // namespace kav
