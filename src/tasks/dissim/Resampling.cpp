#include "tasks/dissim/Resampling.h"

#include <ctime>
#include <limits>

#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "pipeline/RunDirectory.h"
#include "qtils/FileUtils.h"
#include "qtils/RandomUtils.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

/// Switches the working directory for the length of a scope.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir) { Zaro::SetWorkingDir(dir); }
    // Back to a directory that was there, which needs no making; making one could fail, and a
    // destructor must not.
    ~ScopedWorkingDir() {
        Zaro::sWorkingDir = mSaved;
        Logger::SetCommandLogDir(mSaved);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::string mSaved = Zaro::sWorkingDir;
};

/// The rows that one draw takes with replacement are held at once, those of every sample. Refused
/// when they would take more than the memory cap.
void RequireDrawFits(uint32_t numRows, uint32_t numSamples, uint64_t bytesPerRow) {
    const uint64_t cap = Zaro::GetMaxMemUse();
    const uint64_t most = cap / (uint64_t{numSamples} * bytesPerRow);
    if (numRows <= most) return;
    throw Failure(Format("Setting 'picknumrows' is %u: a draw of that many rows for each sample "
                         "does not fit in memory under maxmemusage (%lu MB).",
                         numRows, cap >> 20),
                  Format("picknumrows = %u; at most %lu rows per sample fit", numRows, most));
}

/// What the settings alone show: no row takes less than an empty set in the smallest form.
std::optional<uint32_t> ReadPickNumRows(const Config& config, bool putBack, uint32_t numSamples) {
    if (!config.KeyExists("picknumrows")) return std::nullopt;
    const auto numRows = config.Read<uint32_t>("picknumrows");
    if (putBack) RequireDrawFits(numRows, numSamples, ItemSet::MemUsage(ItemSetType::Uint16, 0, 0));
    return numRows;
}

}  // namespace

Resampling::Resampling(const Config& config, const std::string& outputStem, uint32_t samplesPerDraw)
    : mPutBack(config.ReadSwitch("putback", false)),
      mSamplesPerDraw(samplesPerDraw),
      mRunDir(Zaro::sWorkingDir + config.Read<std::string>("ctdir")),
      mNumTimes(config.ReadWithin<uint32_t>("numtimes", 1, std::numeric_limits<uint32_t>::max())),
      mPickNumRows(ReadPickNumRows(config, mPutBack, samplesPerDraw)),
      mWhole(ProvideDatabaseFile(config.Read<std::string>("dbname"))) {
    const uint32_t size = mWhole->GetNumTransactions();
    mSampleSize = mPickNumRows.value_or(size - size / 2);
    if (size == 0) throw Failure("There are no rows to sample.", mWhole->GetFullPath());
    if (mPutBack && mSampleSize == 0) throw Failure("Setting 'picknumrows' must be at least 1.");
    // Every transaction must have the same chance, however full its bin is.
    if (mPutBack && mWhole->HasBinSizes()) mWhole->UnBin();
    // Read, the rows tell what each of them takes, besides its place in the sample.
    if (mPutBack && mPickNumRows) {
        RequireDrawFits(mSampleSize, mSamplesPerDraw,
                        ItemSet::MemUsage(*mWhole) + sizeof(ItemSetPtr));
    }

    ReadEarlierRun(mRunDir);
    const std::string prefix = mRunDir + outputStem;
    mOutputDir = prefix + FileUtils::ClaimStampedDirectory(prefix) + "/";
    RandomUtils::Init();
}

void Resampling::ReadEarlierRun(const std::string& dir) {
    if (!FileUtils::DirectoryExists(dir)) {
        throw Failure("GenerateDBs :: Code table directory not found.", dir);
    }
    mWholeTable = LoadFinalTable(dir);
    const std::string path = StringUtils::Trim(dir, FileUtils::kSeparators, /*front=*/false);
    const std::string stamp = TimeStampOf(FileUtils::BaseName(path));
    mEarlierConfig.ReadFile(Format("%s/compress-%s.conf", path, stamp));
    // Fails for a stored collection whose name does not say how to mine another like it.
    ItemSetCollection::ParseTag(mEarlierConfig.Read<std::string>("iscname"));
}

std::vector<Resampling::Sample> Resampling::DrawAndCompress() {
    std::vector<Sample> samples;
    for (ItemSetList& rows : DrawRows(mSamplesPerDraw)) {
        const std::string name = Format("sdb%d", samples.size());
        auto db = mWhole->MakePart(std::move(rows));
        db->Write(name, mOutputDir, DbFileType::Kav);
        samples.push_back({std::move(db), LoadFinalTable(Compress(name))});
    }
    return samples;
}

std::vector<ItemSetList> Resampling::DrawRows(uint32_t numSamples) {
    mWhole->RandomizeRowOrder(static_cast<uint32_t>(std::time(nullptr)));
    if (!mPutBack) {
        if (mWhole->GetNumTransactions() < numSamples) {
            throw Failure(Format("There are too few rows for %u samples.", numSamples),
                          mWhole->GetFullPath());
        }
        return mWhole->SplitForCrossValidation(numSamples, /*randomize=*/false);
    }
    std::vector<ItemSetList> samples(numSamples);
    for (ItemSetList& rows : samples) {
        while (rows.size() < mSampleSize) {
            rows.push_back(RandomUtils::UniformChoose(mWhole->GetRows())->Clone());
        }
    }
    return samples;
}

std::string Resampling::Compress(const std::string& name) const {
    Config config = mEarlierConfig;
    const auto iscName = config.Read<std::string>("iscname");
    config.Set("dataDir", mOutputDir);
    config.Set("iscName", name + iscName.substr(iscName.find('-')));
    config.Set("iscZapIfMined", 1);
    // The next sample has the same name, so its collection must not stay.
    config.Set("iscIfMined", "zap");
    config.Remove("dbname");
    config.Remove("dbinencoding");
    config.WriteFile(Format("%scompress-%s.conf", mOutputDir, name));

    const ScopedWorkingDir inOutputDir(mOutputDir);
    const auto db = ProvideDatabaseFile(name, mOutputDir, ReadDataType(config));
    return KavMain::CompressAfresh(config, *db, RunDirectory::Claim(name).GetName());
}

std::unique_ptr<CodeTable> Resampling::LoadFinalTable(const std::string& runDir) {
    // The list of a run's tables begins with the last that it wrote.
    auto table = KavMain::LoadFirstCodeTable(*mWhole, runDir);
    table->AddOneToEachUsageCount();
    return table;
}

}  // namespace kav
