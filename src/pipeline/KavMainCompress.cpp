// From a database and its candidates to a code table.

#include "blocks/zeva/ZevaZizi.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "pipeline/RunSetup.h"
#include "qtils/FileUtils.h"
#include "qtils/TimeUtils.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

// A given tag fixes the directory's name, and `start` then plays no part. Without one, the stem
// joins `iscname` and the strategy: "x-all-10d" with no `prunestrategy` gives "x-all-10d-nop",
// which is claimed together with the start time.
RunDirectory MakeRunDirectory(const Config& config, const std::string& tag, std::time_t start) {
    if (!tag.empty()) return RunDirectory::Named(tag);
    const std::string stem = config.Read<std::string>("iscname") + "-" +
                             config.Read<std::string>("prunestrategy", "nop");
    return RunDirectory::Claim(stem, start);
}

/// The compressor that `algo` names; the failure of a name that none has is worded by the caller.
std::unique_ptr<DwiskAlgo> CreateNamedCompressor(const Config& config, ItemSetType type,
                                                 std::string_view operation, bool namesAlgo) {
    const auto algo = config.Read<std::string>("algo");
    auto compressor = DwiskAlgo::CreateAlgo(algo, type);
    if (!compressor) {
        // `namesAlgo` changes only the wording of the message. The failure and its description of
        // the unknown name are the same for both callers.
        throw OperationFailure(
            operation, namesAlgo ? "Unknown algorithm: " + algo : std::string("Unknown algorithm."),
            DwiskAlgo::DescribeUnknownName(algo));
    }
    return compressor;
}

std::unique_ptr<DwiskAlgo> CreateCompressor(const Config& config, ItemSetType type) {
    return CreateNamedCompressor(config, type, "KavMain::DoCompress", /*namesAlgo=*/false);
}

/// Fails on a setting that `DoCompress` or the run would refuse, before anything is read or mined.
void CheckSettings(const Config& config) {
    CheckRunSettings(*CreateCompressor(config, kStandInType), config);
}

/// The compressor of a table that a task uses itself, without reports or files. It is made before
/// the candidates are mined, so that a bad setting costs no mining.
std::unique_ptr<DwiskAlgo> CreateQuietCompressor(const Config& config, ItemSetType type) {
    auto compressor =
        CreateNamedCompressor(config, type, "KavMain::CreateCodeTable", /*namesAlgo=*/true);
    const PruneStrategy strategy =
        DwiskAlgo::StringToPruneStrategy(config.Read<std::string>("prunestrategy", "nop"));
    // A strategy that the algorithm refuses must fail here, since the callers that mine do so only
    // after this function has returned.
    compressor->CheckSettings(strategy);
    compressor->SetPruneStrategy(strategy);
    compressor->SetWriteFiles(false);
    return compressor;
}

std::unique_ptr<CodeTable> RunQuietly(DwiskAlgo& compressor, Database& db,
                                      ItemSetCollection& collection) {
    // The compressor must be given its database and candidates before `DoeJeDing` builds the
    // table. The collection is only borrowed: callers that find or mine one pass a temporary,
    // which is destroyed once the table has been returned.
    compressor.UseThisStuff(db, collection, db.GetDataType(), CTInitType::Standard,
                            /*fastOccs=*/false);
    return compressor.DoeJeDing(0, 0);
}

// `MiningOptions::Read` leaves `loadAll` to its caller. A compression run takes it from `loadall`
// and by default does not ask for the candidates to be loaded whole.
MiningOptions ReadRunOptions(const Config& config) {
    MiningOptions options = MiningOptions::Read(config);
    options.loadAll = config.Read<bool>("loadall", false);
    return options;
}

}  // namespace

std::string KavMain::Compress(const Config& config, const std::string& tag) {
    const auto iscName = config.Read<std::string>("iscname");
    // The stamp tells when the run began, however long the reading and the mining take.
    const std::time_t start = TimeUtils::Now();
    // Both checks come before the database is read, so a bad setting fails at once instead of
    // after a long mining.
    CheckSettings(config);
    CheckMiningSettings(iscName, config);
    const std::unique_ptr<Database> db = ProvideDatabase(config);
    const MiningOptions options = ReadRunOptions(config);
    // The collection is a temporary that lives until `DoCompress` returns. It may refer to the
    // database, which is therefore declared outside the lambda and outlives it.
    return Timed([&] {
        return DoCompress(config, *db, *ProvideItemSetCollection(iscName, *db, options), tag,
                          start);
    });
}

// Compresses the caller's own database. It mines even where a collection of that name exists,
// because a stored one need not fit this database.
std::string KavMain::CompressAfresh(const Config& config, Database& db, const std::string& tag) {
    const auto iscName = config.Read<std::string>("iscname");
    CheckSettings(config);
    MiningOptions options = ReadRunOptions(config);
    // This overrides `iscifmined`, which has still been read, so an unknown word there is refused
    // all the same. The mined file goes to a scratch directory that no look-up searches.
    options.ifMined = IfMined::Zap;
    return Timed(
        [&] { return DoCompress(config, db, *MineItemSetCollection(iscName, db, options), tag); });
}

std::string KavMain::DoCompress(const Config& config, Database& db, ItemSetCollection& collection,
                                const std::string& tag, std::time_t start) {
    const auto compressor = CreateCompressor(config, db.GetDataType());
    const RunDirectory directory = MakeRunDirectory(config, tag, start);
    PrepareRun(*compressor, config, db, collection, directory, directory.GetName());
    PrintNumCandidates(collection);
    // The marker must be written before the compression starts. A run that is cut short then
    // leaves a marker without a time.log, which is how `WarnIfUnfinished` recognises it.
    directory.WriteMarker(*compressor, db.GetDataType());
    compressor->DoeJeDing(0, 0);
    PrintAbove(2, "** Finished compression.\n");
    return directory.GetPath();
}

// Runs the checks for their failures alone and drops what they return. Call it before a long task,
// so that a bad algorithm, strategy or chunk type shows up before any database is at hand.
void KavMain::CheckCodeTableSettings(const Config& config) {
    CreateQuietCompressor(config, kStandInType);
    MiningOptions::Read(config, IfMined::Zap);
    CheckMiningSettings(ReadCollectionName(config), config);
}

std::unique_ptr<CodeTable> KavMain::CreateCodeTable(Database& db, const Config& config) {
    const std::string name = ReadCollectionName(config);
    const auto compressor = CreateQuietCompressor(config, db.GetDataType());
    // The database may be a sample, a fold or a damaged copy of the one that the name stands for.
    MiningOptions options = MiningOptions::Read(config, IfMined::Zap);
    // The candidates are held in memory whole, whatever `loadall` says; that setting is not read
    // here.
    options.loadAll = true;
    return RunQuietly(*compressor, db, *MineItemSetCollection(name, db, options));
}

// Uses the caller's candidates, so no mining setting is read and nothing is mined. The collection
// stays the caller's.
std::unique_ptr<CodeTable> KavMain::CreateCodeTable(Database& db, const Config& config,
                                                    ItemSetCollection& collection) {
    return RunQuietly(*CreateQuietCompressor(config, db.GetDataType()), db, collection);
}

std::unique_ptr<CodeTable> KavMain::ProvideCodeTable(Database& db, const Config& config, bool zap) {
    const auto name = config.Read<std::string>("iscname");
    const auto compressor = CreateQuietCompressor(config, db.GetDataType());
    MiningOptions options =
        zap ? MiningOptions::Read(config, IfMined::Zap) : MiningOptions::Read(config);
    // Without `zap`, a setting of zap is turned into keep, so a newly mined collection stays in
    // the working directory; store is left as it is. With `zap`, `iscifmined` is not read at all.
    if (!zap && options.ifMined == IfMined::Zap) options.ifMined = IfMined::Keep;
    return RunQuietly(*compressor, db, *ProvideItemSetCollection(name, db, options));
}

void KavMain::MineAndWriteCodeTables(const std::string& outputDir, Database& db,
                                     const Config& config, bool zap) {
    const std::string name = ReadCollectionName(config);
    const auto algo = config.Read<std::string>("algo");
    const auto compressor = ZevaZizi::CreateAlgo(algo, db.GetDataType(), config);
    if (!compressor) throw Failure("MineAndWriteCodeTables: Unknown algorithm: " + algo);
    compressor->SetOutputDir(FileUtils::WithSeparator(outputDir));
    compressor->SetTag(name);
    const PruneStrategy strategy =
        DwiskAlgo::StringToPruneStrategy(config.Read<std::string>("prunestrategy", "nop"));
    compressor->CheckSettings(strategy);
    compressor->SetPruneStrategy(strategy);
    ConfigureReports(*compressor, config);

    // The parameter alone decides what becomes of the mined file, and `iscifmined` is not read.
    MiningOptions options = MiningOptions::Read(config, zap ? IfMined::Zap : IfMined::Keep);
    options.loadAll = true;
    // An algorithm that generates its own candidates gets an empty collection, and nothing is
    // mined. Its minimum support is one above the number of transactions, 101 for 100, which no
    // item set can reach.
    const auto collection = ZevaZizi::GeneratesCandidates(algo)
                                ? MakeEmptyCollection(db)
                                : MineItemSetCollection(name, db, options);
    compressor->UseThisStuff(db, *collection, db.GetDataType(), CTInitType::Standard,
                             /*fastOccs=*/false);
    // The returned table is dropped. Unlike the quiet compressors, this one has not been told to
    // leave its files unwritten.
    compressor->DoeJeDing(0, 0);
}

}  // namespace kav
