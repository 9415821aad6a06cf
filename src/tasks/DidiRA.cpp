#include "tasks/DidiRA.h"

#include "blocks/dwisk/codetable/RowCoverer.h"
#include "blocks/zeva/UnionCompressor.h"
#include "blocks/zeva/ZevaZizi.h"
#include "pipeline/Databases.h"
#include "pipeline/RunSetup.h"
#include "qtils/FileWriter.h"
#include "qtils/TimeUtils.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

void ConfigureIterations(ZevaZizi& compressor, const Config& config) {
    compressor.SetReportIter(config.Read<bool>("reportIter", false));
    compressor.SetReportIterStyle(ReadReportType(config, "reportiterwhat"));
}

/// No family reads a table to resume from; a run that was given one says so.
void WarnOfResumeFile(const Config& config) {
    const auto path = config.Read<std::string>("ctFile", "");
    if (!path.empty()) {
        Logger::LogWarning(Format("The run starts afresh; it does not read '%s'.", path));
    }
}

/// Loads the snapshot, and returns the index of the first candidate that is still to be tested.
uint64_t PrepareResumption(DwiskAlgo& compressor, ItemSetCollection& collection,
                           const std::string& tag, DidiRA::Resume resume) {
    Print("** Resuming Compression ::\n * Experiment:\t%s\n", tag);
    if (resume.candidate != 0) Print(" * Candidate:\t%lu\n", resume.candidate + 1);
    compressor.LoadCodeTable(resume.support, resume.candidate);
    const uint64_t offset = std::min(resume.candidate, collection.GetNumItemSets());
    for (uint64_t index = 0; index < offset; ++index) collection.GetNextItemSet();
    return offset;
}

/// Per row the codes that cover it, each with its length, and then the total.
void WriteCover(CodeTable& table, const Database& db, FileWriter& out) {
    const ItemSetList elements = table.GetItemSetList();
    RowCoverer coverer(db.GetDataType());
    for (const ItemSetPtr& row : db.GetRows()) {
        double total = 0;
        const auto writeCode = [&](const std::string& items, uint32_t usage) {
            const double length = CalcCodeLength(usage, table.GetCurStats().usgCountSum);
            out.Print("(%s : %.2f) ", items, length);
            total += length;
        };
        const RowCodes& codes = coverer.Cover(*row, elements);
        for (const auto& use : codes.elements) {
            writeCode(elements[use.position]->ToString(), elements[use.position]->usageCount);
        }
        for (const Item item : codes.items) {
            writeCode(std::to_string(item), table.GetAlphabetCount(item));
        }
        out.Print(": %.2f\n", total);
    }
}

std::unique_ptr<DwiskAlgo> CreateCompressor(const Config& config, const std::string& algo,
                                            ItemSetType type) {
    auto compressor = ZevaZizi::CreateAlgo(algo, type, config);
    if (!compressor) throw OperationFailure("DoCompress", "Unknown algorithm.", "algo = " + algo);
    return compressor;
}

/// Fails on a setting that the run would refuse, before the database is read and the candidates
/// are mined, and before a run directory is claimed for `tag`. The compressor made here reads its
/// own keys. The classic loop has no iterations to report and writes its files whatever the
/// switches say, but their words are refused there too, as a run of another family would.
void CheckSettings(const Config& config, const std::string& algo, const std::string& tag) {
    const auto compressor = CreateCompressor(config, algo, kStandInType);
    CheckRunSettings(*compressor, config);
    if (ZevaZizi::GeneratesCandidates(algo)) UnionCompressor::MinSupportOf(tag);
    ReadReportType(config, "reportiterwhat");
    config.Read<bool>("reportIter", false);
    for (const char* key :
         {"writeReportFile", "writeCTLogFile", "writeProgressToDisk", "writeLogFile"}) {
        config.Read<bool>(key, true);
    }
    config.Read<bool>("writeCover", false);  // Read when the run has ended.
}

constexpr Word<decltype(&DidiRA::Compress)> kCommands[] = {{"compress", DidiRA::Compress}};

}  // namespace

void DidiRA::HandleTask() {
    NoteResultsDir(SelectCommand(kCommands, "HandleTask - ")(mConfig, {}));
}

std::string DidiRA::BuildWorkingDir() const {
    SelectCommand(kCommands, "HandleTask - ");  // A command it does not know makes no directory.
    return mConfig.Read<std::string>("taskclass") + "/";
}

std::string DidiRA::Compress(const Config& config, const std::string& tag) {
    const auto iscName = config.Read<std::string>("iscname");
    const std::time_t start = TimeUtils::Now();
    const auto algo = config.Read<std::string>("algo");
    const std::string& name = tag.empty() ? iscName : tag;
    CheckSettings(config, algo, name);
    CheckFamilyCollection(config, ZevaZizi::GeneratesCandidates(algo));
    const std::unique_ptr<Database> db = ProvideDatabase(config);
    const auto compressor = CreateCompressor(config, algo, db->GetDataType());
    return Timed([&] {
        const auto collection =
            ProvideFamilyCollection(config, *db, ZevaZizi::GeneratesCandidates(algo));
        return DoCompress(config, *compressor, *db, *collection, name, TimeStampOf(tag), start);
    });
}

std::string DidiRA::DoCompress(const Config& config, DwiskAlgo& compressor, Database& db,
                               ItemSetCollection& collection, const std::string& tag,
                               const std::string& timeStamp, std::time_t start, Resume resume) {
    // A database that the compressor cannot work on is known only now; it gets no run directory.
    compressor.CheckDatabase(db);
    const RunDirectory directory =
        MakeFamilyRunDirectory(compressor, config, tag, timeStamp, start);
    PrepareRun(compressor, config, db, collection, directory, tag);
    if (auto* iterating = dynamic_cast<ZevaZizi*>(&compressor)) {
        ConfigureIterations(*iterating, config);
    }
    WarnOfResumeFile(config);
    if (collection.GetNumItemSets() > 0) PrintNumCandidates(collection);

    uint64_t offset = 0;
    if (resume.support == 0) {
        directory.WriteMarker(compressor, db.GetDataType());
    } else {
        offset = PrepareResumption(compressor, collection, tag, resume);
    }
    const std::unique_ptr<CodeTable> table = compressor.DoeJeDing(offset, resume.support);
    PrintAbove(2, "** Finished compression.\n");

    if (config.Read<bool>("writeCover", false)) {
        TryWriteFile(directory.GetPath() + tag + ".cover",
                     [&](FileWriter& out) { WriteCover(*table, db, out); });
    }
    return directory.GetPath();
}

}  // namespace kav
