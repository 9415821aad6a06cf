#include "tasks/MainTH.h"

#include <omp.h>

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "croupier/afopt/AfoptCroupier.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "qtils/TimeUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/DbAnalyser.h"

namespace kav {
namespace {

/// Lengths are listed upwards and supports downwards, each with the running total.
void WriteHistogram(FileWriter& out, const Histogram& histogram, bool byLength) {
    uint64_t total = 0;
    for (size_t step = 1; step < histogram.size(); ++step) {
        const size_t value = byLength ? step : histogram.size() - step;
        if (histogram[value] == 0) continue;
        total += histogram[value];
        out.Print("%d\t%lu\t%lu\n", value, histogram[value], total);
    }
}

/// Only blanks separate the items: "0;3" or "0,3" is one word, and is refused as no number.
std::vector<Item> ReadItems(const Config& config, std::string_view key) {
    const auto value = config.Read<std::string>(key);
    std::vector<Item> items;
    for (const std::string& word : StringUtils::Tokenize(value, StringUtils::kWhitespace)) {
        if (word.empty()) continue;
        const std::optional<Item> item = StringUtils::ReadNumber<Item>(word);
        if (!item) {
            throw Failure(Format("Setting '%s' takes items (0 to %d) separated by blanks, but "
                                 "holds '%s'.",
                                 key, std::numeric_limits<Item>::max(), word),
                          Format("%s = %s", key, value));
        }
        items.push_back(*item);
    }
    return items;
}

/// Where `whereHistogram` puts the histogram: absent or empty, in the working directory.
constexpr Word<bool> kHistogramPlaces[] = {{"store", true}};

uint64_t CountSwaps(const Database& db, float percentage) {
    constexpr float kLimit = 0x1p64f;
    const float count = std::ceil(static_cast<float>(db.GetNumItems()) * 0.01f * percentage);
    if (count >= kLimit) {
        throw Failure(Format("Setting 'prcSwaps' is out of range: %g.", percentage));
    }
    return static_cast<uint64_t>(count);
}

/// Of the elements in use; 0 when there are none.
double MeanElementLength(const CodeTable& table) {
    double total = 0;
    for (const Code& code : table.GetCodes()) {
        if (code.usage > 0) total += code.set->GetLength();
    }
    return total == 0 ? 0 : total / table.GetCurStats().numSetsUsed;
}

void WriteExperiment(FileWriter& report, const CodeTable& table, std::time_t seconds) {
    const CoverStats& stats = table.GetCurStats();
    report.Print("0;%.2f;%d;%d;%d;%lu;%.0f;%.0f;%.0f;%d\n", MeanElementLength(table),
                 stats.alphItemsUsed, stats.numSetsUsed, table.GetNumSets(), stats.usgCountSum,
                 stats.encDbSize, stats.encCTSize, stats.size, seconds);
}

}  // namespace

MainTH::Command MainTH::SelectedCommand() const {
    static constexpr Word<Command> kCommands[] = {
        {"analysedb", &MainTH::AnalyseDB},
        {"histogram", &MainTH::CreateFISHistogram},
        {"createdepdb", &MainTH::CreateDependentDB},
        {"compress", &MainTH::Compress},
        {"compressD", &MainTH::DailyZumboSpecial},
        {"getcodelens", &MainTH::AnotherZumboSpecial},
        {"getlastct", &MainTH::GetLastCTAndWriteToDisk},
        {"swprnd", &MainTH::SwpRndDwskXps},
    };
    return SelectCommand(kCommands, "MainTH :: ");
}

void MainTH::HandleTask() { (this->*SelectedCommand())(); }

// The command names the directory, so only a command of the table may make one.
std::string MainTH::BuildWorkingDir() const {
    SelectedCommand();
    return GetCommand() + "/";
}

void MainTH::AnalyseDB() {
    const auto name = mConfig.Read<std::string>("dbname");
    const auto db = Database::RetrieveDatabase(name, ReadDataType(mConfig, "bm128"));
    DbAnalyser::Analyse(*db, db->GetFullPath() + ".analysis.txt");
    mResultsDir = db->GetPath();
}

void MainTH::CreateFISHistogram() {
    Zaro::sMineToMemory = true;
    const auto dbName = mConfig.Read<std::string>("dbname");
    const auto iscName = mConfig.Read<std::string>("iscname");
    const auto byLength = mConfig.Read<bool>("minesetlengths", false);
    // Both refuse a name that cannot be mined before the database is read.
    KavMain::CheckMinable(iscName);
    AfoptCroupier miner(iscName);
    const std::string directory = GetHistogramDirectory(dbName);
    const auto db = ProvideDatabase(dbName, ReadDataType(mConfig));

    const double start = omp_get_wtime();
    const Histogram histogram = miner.MineHistogram(db.get(), byLength);
    const double seconds = omp_get_wtime() - start;

    const std::string name = Format("%s.%s_histogram%s.txt", dbName, byLength ? "setlen" : "supp",
                                    iscName.substr(iscName.find('-')));
    TryWriteFile(directory + name, [&](FileWriter& out) {
        WriteHistogram(out, histogram, byLength);
        out.Print(" * Time:\t\tMining the database took %f seconds.\t\t\n", seconds);
    });
    NoteResultsDir(directory);
}

std::string MainTH::GetHistogramDirectory(const std::string& dbName) const {
    const auto place = mConfig.Read<std::string>("whereHistogram", "");
    if (place.empty() ||
        !RequireWord(kHistogramPlaces, place, "whereHistogram", "Unknown whereHistogram: ")) {
        return Zaro::sExpDir + "histogram/";
    }
    const std::string own = Zaro::sDbReposDir + dbName.substr(0, dbName.find('[')) + "/";
    return FileUtils::DirectoryExists(own) ? own : Zaro::sDbReposDir;
}

void MainTH::CreateDependentDB() {
    const auto name = mConfig.Read<std::string>("dbname");
    const std::vector<Item> items = ReadItems(mConfig, "itemset");
    const auto db = Database::ReadDatabase(name, {}, ItemSetType::Uint16);
    db->RemoveFromDatabase(*db->CreateItemSet(items));
    Database::WriteDatabase(*db, name + "-dep");
    NoteResultsDir(FileUtils::DirName(name));
}

void MainTH::Compress() { NoteResultsDir(KavMain::Compress(mConfig)); }

void MainTH::DailyZumboSpecial() {
    KavMain::CheckCodeTableSettings(mConfig);
    const auto db = ProvideDatabase(mConfig);
    const auto table = KavMain::ProvideCodeTable(*db, mConfig, /*zap=*/true);
    TryWriteFile(Zaro::sExecDir + "dbencodedsize.txt",
                 [&](FileWriter& out) { out.Print("%f\n", table->GetCurStats().encDbSize); });
    mResultsDir = Zaro::sExecDir;
}

void MainTH::AnotherZumboSpecial() {
    const auto dir = mConfig.Read<std::string>("dsDir");
    const auto dbName = mConfig.Read<std::string>("db1");
    const auto tableName = mConfig.Read<std::string>("ct1");
    const auto db = ProvideDatabaseFile(dbName, dir);
    const auto table = RequireCodeTable(dir + tableName + ".ct", *db);
    table->AddOneToEachUsageCount();
    TryWriteFile(Format("%scodelens_%s_%s.txt", dir, dbName, tableName), [&](FileWriter& out) {
        for (const ItemSetPtr& row : db->GetRows()) {
            out.Print("%f\n", table->CalcTransactionCodeLength(*row));
        }
    });
    NoteResultsDir(dir);
}

void MainTH::GetLastCTAndWriteToDisk() {
    // The name may lead into a directory below datadir, such as its repository datasets/, or be
    // an absolute path; the table goes beside the database.
    KavMain::CheckCodeTableSettings(mConfig);
    const auto name = mConfig.Read<std::string>("dbname");
    const std::string dataDir =
        name.starts_with('/') ? "" : FileUtils::WithSeparator(Zaro::sDataDir);
    const auto db = ProvideDatabaseFile(dataDir + name);
    const auto table = KavMain::ProvideCodeTable(*db, mConfig, /*zap=*/true);
    table->WriteToDisk(db->GetPath() + db->GetName() + ".ct");
    mResultsDir = db->GetPath();
}

void MainTH::SwpRndDwskXps() {
    const auto numExperiments = mConfig.Read<uint32_t>("numexps");
    const auto percentage =
        mConfig.ReadWithin<float>("prcSwaps", 0, std::numeric_limits<float>::max());
    // The numbers as read name the file, not their text, which may go on after them ("1 sets"). A
    // share is written in the shortest text that reads back as it, as a plain one is, and -0 as 0.
    const std::string stem =
        Format("%sswprnd-%ux-%ss-%s-", Zaro::sWorkingDir, numExperiments,
               fmt::format("{}", percentage + 0.0f), mConfig.Read<std::string>("iscname"));
    KavMain::CheckCodeTableSettings(mConfig);
    const auto db = ProvideDatabase(mConfig);
    const uint64_t numSwaps = CountSwaps(*db, percentage);

    // The file takes its name, stamped with the start, only once every experiment is in it.
    const std::time_t start = TimeUtils::Now();
    FileWriter report(stem, "Could not write the results of the swap randomisations.");
    for (uint32_t experiment = 0; experiment < numExperiments; ++experiment) {
        const auto copy = db->Clone();
        // Database::SwapRandomise takes 0 for as many swaps as item occurrences; a share of 0 is
        // the baseline of a sweep, the database itself.
        if (numSwaps > 0) copy->SwapRandomise(numSwaps);
        const Timer timer;
        const auto table = KavMain::CreateCodeTable(*copy, mConfig);
        WriteExperiment(report, *table, timer.GetElapsedTime());
    }
    report.CommitStamped(".csv", start);
}

}  // namespace kav
