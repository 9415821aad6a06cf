#include "zaro/Zaro.h"

#include <omp.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "qtils/Config.h"
#include "qtils/FileUtils.h"
#include "qtils/SystemUtils.h"
#include "qtils/Word.h"
#include "qtils/logger/Logger.h"

namespace kav {
namespace {

constexpr int kMegabyteShift = 20;

/// More threads than any machine runs at once; a count far beyond it makes the OpenMP runtime
/// take memory until it fails.
constexpr int kMaxNumThreads = 1024;

constexpr Word<bool> kMineTargets[] = {{"file", false}, {"memory", true}};

bool SetAndCreate(std::string& setting, const std::string& dir) {
    setting = dir;
    return FileUtils::CreatePathIfNotExists(dir);
}

std::string ParentOf(const std::string& dir) {
    if (FileUtils::DirName(dir).empty()) return dir + "../";
    return FileUtils::DirName(dir.substr(0, dir.size() - 1));
}

void SetDirectories(const Config& config) {
    const auto baseDir = config.Read<std::string>("basedir", ParentOf(Zaro::sExecDir));
    // First the directory that the run cannot do without: where it cannot be made, no other is.
    Zaro::SetExpDir(config.Read<std::string>("expdir", baseDir + "xps/"));
    Zaro::SetWorkingDir(Zaro::sExpDir);
    Zaro::SetDataDir(config.Read<std::string>("datadir", baseDir + "data/"));
    Zaro::SetDbReposDir(Zaro::sDataDir + "datasets/");
    Zaro::SetIscReposDir(Zaro::sDataDir + "candidates/");
    Zaro::SetCtReposDir(Zaro::sDataDir + "codetables/");
    Zaro::SetTempDir(config.Read<std::string>("tempdir", Zaro::sExecDir));
}

bool ReadMineToMemory(const Config& config) {
    const auto target = config.Read<std::string>("internalmineto", "");
    if (target.empty()) return false;
    return RequireWord(kMineTargets, target, "internalmineto", "Unknown mining target: ");
}

uint32_t ReadNumThreads(const Config& config) {
    if (!config.KeyExists("numthreads")) return 1;
    if (config.Read<std::string>("numthreads") == "auto") return omp_get_num_procs();
    return config.ReadWithin<int>("numthreads", 0, kMaxNumThreads, "auto");
}

/// The value is "AVAILABLE", a number of megabytes, or (with a ".") a share of the physical memory.
/// 0 is what is free, as "AVAILABLE" is.
uint64_t ReadMemoryCap(const Config& config, std::string_view key) {
    const auto value = config.Read<std::string>(key);
    if (value == "AVAILABLE") return 0;
    constexpr std::string_view kAlsoTakes = "AVAILABLE, or with a \".\" a share such as 0.5";
    const uint64_t total = SystemUtils::GetTotalMemory();
    if (value.find('.') == std::string::npos) {
        const auto megabytes =
            config.ReadWithin<uint64_t>(key, 0, std::numeric_limits<uint64_t>::max(), kAlsoTakes);
        return megabytes > total >> kMegabyteShift ? total : megabytes << kMegabyteShift;
    }
    const auto share =
        config.ReadWithin<float>(key, 0, std::numeric_limits<float>::max(), kAlsoTakes);
    return static_cast<uint64_t>(static_cast<float>(total) * std::min(share, 1.0f));
}

}  // namespace

void Zaro::ParseGlobalSettings(const Config& config) {
    // Every value is read before a directory is made, so that a refused one leaves nothing.
    const bool mineToMemory = ReadMineToMemory(config);
    const uint32_t numThreads = ReadNumThreads(config);
    const char* capKey = config.KeyExists("maxmemusage") ? "maxmemusage" : "maxmemoryusage";
    const std::optional<uint64_t> cap =
        config.KeyExists(capKey) ? std::optional(ReadMemoryCap(config, capKey)) : std::nullopt;
    // The task sets the output level once it has its logs; a bad one must not get that far.
    config.Read<uint8_t>("verbosity", 2);
    SetDirectories(config);
    sMineToMemory = mineToMemory;
    SetNumThreads(numThreads);
    if (cap) sMaxMemUse = *cap;
}

bool Zaro::SetDataDir(const std::string& dir) { return SetAndCreate(sDataDir, dir); }
bool Zaro::SetTempDir(const std::string& dir) { return SetAndCreate(sTempDir, dir); }
bool Zaro::SetDbReposDir(const std::string& dir) { return SetAndCreate(sDbReposDir, dir); }
bool Zaro::SetIscReposDir(const std::string& dir) { return SetAndCreate(sIscReposDir, dir); }
bool Zaro::SetCtReposDir(const std::string& dir) { return SetAndCreate(sCtReposDir, dir); }

void Zaro::SetExpDir(const std::string& dir) {
    sExpDir = dir;
    FileUtils::RequirePath(dir, "Could not create the experiment directory.");
}

void Zaro::SetWorkingDir(const std::string& dir) {
    sWorkingDir = dir;
    FileUtils::RequirePath(dir, "Could not create the working directory.");
    Logger::SetCommandLogDir(dir);
}

void Zaro::SetNumThreads(uint32_t count) {
    sNumThreads = std::max(count, 1u);  // Work needs a thread, whatever was asked for.
    omp_set_num_threads(static_cast<int>(sNumThreads));
}

uint64_t Zaro::GetMaxMemUse() {
    if (sMaxMemUse != 0) return sMaxMemUse;
    return SystemUtils::GetProcessMemUsage() + SystemUtils::GetAvailableMemory();
}

uint64_t Zaro::GetRemainingMaxMemUse() {
    if (sMaxMemUse == 0) return SystemUtils::GetAvailableMemory();
    return sMaxMemUse - std::min(sMaxMemUse, SystemUtils::GetProcessMemUsage());
}

}  // namespace kav
