// Times the stages of the central run: "coverpartial" with "pop", on all frequent sets.
// A change made for speed leaves every Result line as it was.

#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "Generator.h"
#include "Runner.h"
#include "blocks/dwisk/codetable/CodeTable.h"
#include "pipeline/KavMain.h"
#include "qtils/FileUtils.h"
#include "qtils/ScratchDirectory.h"
#include "qtils/SystemUtils.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav::bench {
namespace {

struct Workload {
    std::string path;
    std::string minSupport;
};

class Stopwatch {
public:
    /// The seconds since the last lap.
    double Lap() {
        const double before = std::exchange(mLast, omp_get_wtime());
        return mLast - before;
    }

private:
    double mLast = omp_get_wtime();
};

void Measure(const Workload& workload) {
    Print("\n** %s at support %s\n", FileUtils::BaseName(workload.path), workload.minSupport);
    Config config;
    config.Set("algo", "coverpartial");
    config.Set("prunestrategy", "pop");

    Stopwatch stopwatch;
    const auto db = Database::ReadDatabase(workload.path, {}, ItemSetType::None, DbFileType::Fimi);
    db->FillAlphabetGaps();
    const double reading = stopwatch.Lap();
    const auto candidates = KavMain::MineItemSetCollection(
        Format("bench-all-%sd", workload.minSupport), *db, {.ifMined = IfMined::Zap});
    const double mining = stopwatch.Lap();
    KavMain::CreateCodeTable(*db, config, *candidates);
    const double compressing = stopwatch.Lap();

    Print(" * Data:\t\t%u rows, alphabet size %lu\n", db->GetNumRows(), db->GetAlphabetSize());
    Print(" * Seconds:\t\t%.2f reading, %.2f mining and sorting, %.2f compressing\n", reading,
          mining, compressing);
    Print(" * Candidates:\t\t%lu, %.0f per second\n", candidates->GetNumItemSets(),
          candidates->GetNumItemSets() / compressing);
    Print(" * Peak memory:\t\t%lu MiB\n", SystemUtils::GetProcessPeakMemUsage() >> 20);
}

/// In a process of its own, so that the peak memory is this workload's.
void MeasureApart(const Workload& workload) {
    const pid_t child = fork();
    if (child == 0) {
        ReportingFailures([&] { Measure(workload); });
        std::_Exit(ExitStatus());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || status != 0) NoteFailure();
}

/// A bare name that is not a file here is one of the repository's databases, as the program
/// itself would find it.
std::string LocateData(const std::string& name) {
    if (FileUtils::FileExists(name) || name.find('/') != std::string::npos) return name;
    return "data/datasets/" + name;
}

std::vector<Workload> Generate(const std::string& dir) {
    const std::vector<Workload> workloads = {
        {dir + "wide.dat", "200"}, {dir + "long.dat", "2000"}, {dir + "baskets.dat", "10"}};
    WriteTable(workloads[0].path, /*numRows=*/4000, /*numColumns=*/18);
    WriteTable(workloads[1].path, /*numRows=*/100000, /*numColumns=*/14);
    WriteBaskets(workloads[2].path, /*numRows=*/100000, /*numItems=*/10000);
    return workloads;
}

void Run(const std::vector<std::string>& arguments) {
    if (arguments.size() % 2 != 0) {
        throw Failure("usage: make bench [FILES='FILE.dat MINSUP ...']");
    }
    const ScratchDirectory scratch("");
    Zaro::sOutputLevel = 0;
    Zaro::sWorkingDir = scratch.GetPath();

    std::vector<Workload> workloads;
    for (size_t i = 0; i < arguments.size(); i += 2) {
        workloads.push_back({LocateData(arguments[i]), arguments[i + 1]});
    }
    if (workloads.empty()) workloads = Generate(scratch.GetPath());
    for (const Workload& workload : workloads) MeasureApart(workload);
}

}  // namespace
}  // namespace kav::bench

int main(int argc, char* argv[]) {
    kav::ReportingFailures([&] { kav::bench::Run({argv + 1, argv + argc}); });
    return kav::ExitStatus();
}
