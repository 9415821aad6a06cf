/*
 * Turns the settings of a run into a compressor that is ready to start, and supplies what
 * surrounds it: candidates, run directory and timing. The settings pass through the same small
 * readers twice. First the check functions read them just to let a bad one throw, and later
 * `PrepareRun` reads them again and applies them. A setting that is added to the second pass
 * therefore belongs in a shared reader, or the early check will not notice it.
 */
#include "pipeline/RunSetup.h"

#include <omp.h>

#include "blocks/dwisk/DwiskAlgo.h"
#include "pipeline/KavMain.h"
#include "qtils/Config.h"
#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

struct ReportSettings {
    uint32_t supDelta;
    uint32_t cndDelta;
    bool onAccept;
    ReportType supStyle;
    ReportType cndStyle;
    ReportType accStyle;
};

// The braces evaluate their members in the order written, so of several bad report keys the first
// one here is the one that is reported.
ReportSettings ReadReportSettings(const Config& config) {
    return {.supDelta = config.Read<uint32_t>("reportsup", 0),
            .cndDelta = config.Read<uint32_t>("reportcnd", 0),
            .onAccept = config.Read<bool>("reportacc", false),
            .supStyle = ReadReportType(config, "reportsupwhat"),
            .cndStyle = ReadReportType(config, "reportcndwhat"),
            .accStyle = ReadReportType(config, "reportaccwhat")};
}

// This read has no fallback, whereas `MakeFamilyRunDirectory` uses "nop" in the directory's name
// when the key is absent.
PruneStrategy ReadPruneStrategy(const Config& config) {
    return DwiskAlgo::StringToPruneStrategy(config.Read<std::string>("prunestrategy"));
}

CTInitType ReadInitType(const Config& config) {
    return config.Read<bool>("initct", true) ? CTInitType::Standard : CTInitType::Empty;
}

}  // namespace

void PrepareRun(DwiskAlgo& compressor, const Config& config, Database& db,
                ItemSetCollection& collection, const RunDirectory& directory,
                const std::string& tag) {
    PrintAbove(0, "** Compression :: \n");
    PrintAbove(2, " * Initiating...\n");
    // The copy is written before the strategy, the report keys and `initct` are read, so the
    // directory already shows the instance if one of those throws.
    directory.WriteConfigCopy(config);
    compressor.SetOutputDir(directory.GetPath());
    compressor.SetTag(tag);
    PrintAbove(0, " * Experiment tag\t%s\n", tag);

    // The line stays open here and is ended by the strategy's name, which is known once the
    // setting has been read.
    PrintAbove(0, " * Algorithm:\t\t%s", config.Read<std::string>("algo"));
    const PruneStrategy strategy = ReadPruneStrategy(config);
    PrintAbove(0, " %s\n", DwiskAlgo::PruneStrategyToName(strategy));
    compressor.SetPruneStrategy(strategy);
    ConfigureReports(compressor, config);

    const CTInitType init = ReadInitType(config);
    // This comes last, when the output directory, tag, strategy and reports have been set.
    compressor.UseThisStuff(db, collection, db.GetDataType(), init, /*fastOccs=*/true);
}

void ConfigureReports(DwiskAlgo& compressor, const Config& config) {
    const ReportSettings reports = ReadReportSettings(config);
    compressor.SetReportSupDelta(reports.supDelta);
    compressor.SetReportCndDelta(reports.cndDelta);
    compressor.SetReportOnAccept(reports.onAccept);
    compressor.SetReportStyle(reports.supStyle, reports.cndStyle, reports.accStyle);
}

PruneStrategy CheckRunWords(const Config& config) {
    const PruneStrategy strategy = ReadPruneStrategy(config);
    // The results of these reads are dropped on purpose: the calls are made for the exceptions
    // that they throw.
    ReadReportSettings(config);
    ReadInitType(config);
    config.Read<bool>("loadall", false);
    MiningOptions::Read(config);
    return strategy;
}

void CheckRunSettings(const DwiskAlgo& compressor, const Config& config) {
    compressor.CheckSettings(CheckRunWords(config));
}

ReportType ReadReportType(const Config& config, std::string_view key) {
    return DwiskAlgo::StringToReportType(config.Read<std::string>(key, "all"), key);
}

void PrintNumCandidates(const ItemSetCollection& collection) {
    PrintAbove(0, " * Candidates:\t\t%lup\n", collection.GetNumItemSets());
}

void CheckFamilyCollection(const Config& config, bool makesCandidates) {
    if (!makesCandidates) KavMain::CheckMiningSettings(config.Read<std::string>("iscname"), config);
}

ItemSetCollection::Ptr ProvideFamilyCollection(const Config& config, const Database& db,
                                               bool makesCandidates) {
    // The options are read before the choice below, so a bad one also fails for a compressor that
    // makes its own candidates.
    MiningOptions options = MiningOptions::Read(config);
    options.loadAll = config.Read<bool>("loadall", false);
    if (makesCandidates) return KavMain::MakeEmptyCollection(db);
    return KavMain::ProvideItemSetCollection(config.Read<std::string>("iscname"), db, options);
}

std::string Timed(const std::function<std::string()>& run) {
    const double start = omp_get_wtime();
    // The count runs on from one run to the next, so it is compared with its value before this
    // run. If it was 2 and is still 2, time.log is written; if it is 3, the file is left out. An
    // exception from `run` leaves it out too.
    const uint64_t failures = NumNotedFailures();
    const std::string directory = run();
    if (NumNotedFailures() != failures) return directory;
    TryWriteFile(directory + "time.log", [&](FileWriter& out) {
        out.Print(" * Total time:\t\tMining & compressing the database took %f seconds.\t\t\n",
                  omp_get_wtime() - start);
    });
    return directory;
}

RunDirectory MakeFamilyRunDirectory(const DwiskAlgo& compressor, const Config& config,
                                    const std::string& tag, const std::string& timeStamp,
                                    std::time_t start) {
    const auto algo = config.Read<std::string>("algo");
    // An `algo` of "x-y" contributes "x"; without a "-" the whole word is used, since `find` then
    // gives `npos`.
    const std::string stem =
        Format("%s-%s-%s-%s", tag, algo.substr(0, algo.find('-')), compressor.GetShortName(),
               config.Read<std::string>("prunestrategy", "nop"));
    // A given time stamp lets a run use a directory that exists already, and `start` is then
    // ignored.
    return timeStamp.empty() ? RunDirectory::Claim(stem, start)
                             : RunDirectory::Named(stem + "-" + timeStamp);
}

}  // namespace kav
