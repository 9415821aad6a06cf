#include "tasks/VeruDozeTH.h"

#include "blocks/verudoze/ClassSplits.h"
#include "blocks/verudoze/JointSettings.h"
#include "blocks/verudoze/VeruDozeAlgo.h"
#include "pipeline/Databases.h"
#include "pipeline/RunSetup.h"
#include "qtils/TimeUtils.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr Word<decltype(&VeruDozeTH::Compress)> kCommands[] = {
    {VeruDozeAlgo::NAME, VeruDozeTH::Compress}};

/// Joint compression is the one compressor of the task, and it makes its own candidates.
constexpr Word<bool> kCompressors[] = {{VeruDozeAlgo::NAME, true}};

}  // namespace

void VeruDozeTH::HandleTask() {
    NoteResultsDir(SelectCommand(kCommands, "HandleTask - ")(mConfig, {}));
}

std::string VeruDozeTH::BuildWorkingDir() const {
    SelectCommand(kCommands, "HandleTask - ");  // A command it does not know makes no directory.
    return mConfig.Read<std::string>("taskclass") + "/";
}

std::string VeruDozeTH::Compress(const Config& config, const std::string& tag) {
    const auto iscName = config.Read<std::string>("iscName");
    const std::time_t start = TimeUtils::Now();
    // A bad word is found before the database is read and the candidates are mined.
    VeruDozeAlgo::CheckPruneStrategy(CheckRunWords(config));
    ReadReportType(config, "reportiterwhat");
    config.Read<bool>("reportIter", false);
    JointSettings::ReadWords(config);
    // Names that begin with it name it too; their first part names the run directory.
    if (const auto algo = config.Read<std::string>("algo"); !algo.starts_with(VeruDozeAlgo::NAME)) {
        RequireWord(kCompressors, algo, "algo", "Unknown algorithm: ");
    }
    const std::unique_ptr<Database> db = ProvideDatabase(config);
    return Timed([&] {
        const auto collection = ProvideFamilyCollection(config, *db, /*makesCandidates=*/true);
        return DoCompress(config, *db, *collection, tag.empty() ? iscName : tag, TimeStampOf(tag),
                          start);
    });
}

std::string VeruDozeTH::DoCompress(const Config& config, Database& db,
                                   ItemSetCollection& collection, const std::string& tag,
                                   const std::string& timeStamp, std::time_t start) {
    const DatabaseList splits = SplitForJointCompression(db);
    const auto compressor = VeruDozeAlgo::CreateAlgo(db.GetDataType(), config, splits.size());

    const RunDirectory directory =
        MakeFamilyRunDirectory(*compressor, config, tag, timeStamp, start);
    PrepareRun(*compressor, config, db, collection, directory, tag);
    compressor->BindCTsToDBs(splits, db.GetDataType(), db.GetMaxSetLength());
    compressor->SetIterationReporting(config.Read<bool>("reportIter", false),
                                      ReadReportType(config, "reportiterwhat"));
    if (collection.GetNumItemSets() > 0) PrintNumCandidates(collection);
    directory.WriteMarker(*compressor, db.GetDataType());
    compressor->Run();
    PrintAbove(2, "** Finished compression.\n");
    return directory.GetPath();
}

}  // namespace kav
