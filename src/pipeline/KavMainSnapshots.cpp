// Finding and loading the code tables that earlier runs have written.

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/DirectoryIterator.h"
#include "qtils/FileUtils.h"
#include "qtils/LineScanner.h"
#include "qtils/logger/Logger.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

// Parses to 0 up to the largest 32-bit number, so it lets through every file whose name reads as a
// snapshot.
constexpr std::string_view kAllSupports = "min-max";

// Both bounds belong to the range.
struct SupportRange {
    uint32_t lowest;
    uint32_t highest;
};

// Reads "10-max" as 10 to 4294967295 and "min-20" as 0 to 20. A single number such as "10" is
// refused, since there must be two words. A reversed range such as "20-10" is accepted here, but
// no snapshot can match it.
SupportRange ParseRange(std::string_view text) {
    const auto bound = [](const std::string& word, std::string_view open, uint32_t openValue) {
        return word.starts_with(open) ? openValue : StringUtils::ReadNumber<uint32_t>(word);
    };
    const auto words = StringUtils::Tokenize(text, "-", StringUtils::kWhitespace);
    if (words.size() == 2) {
        const auto lowest = bound(words[0], "min", 0);
        const auto highest = bound(words[1], "max", std::numeric_limits<uint32_t>::max());
        // This tests whether both bounds were read, not their values, so a lower bound of 0 counts
        // as present.
        if (lowest && highest) return {*lowest, *highest};
    }
    throw OperationFailure("LoadCodeTableFileList", "Not a range of supports: " + std::string(text),
                           "expected a range such as 10-20, 10-max or min-max");
}

/// Nothing for a file that is no snapshot of a report point, such as "ct-latest.ct".
std::optional<Snapshot> ParseSnapshotName(const std::string& fileName) {
    // The name is read from its end, because the tag in front may hold dashes itself.
    // "ct-x-25-1300.ct" gives support 25 and count 1300. The test for three words also keeps the
    // index of the last word but one in range.
    const auto words = StringUtils::Tokenize(FileUtils::ExtractFileName(fileName), "-");
    if (FileUtils::ExtractExtension(fileName) != ".ct" || words.size() < 3) return std::nullopt;
    const auto support = ParseNumber<uint32_t>(words[words.size() - 2]);
    const auto count = ParseNumber<uint64_t>(words.back());
    if (support && count) return Snapshot{*support, *count, fileName};
    // A name may lack the count. The word before its support then ends the tag: an order code or a
    // time stamp, neither of which reads as a support.
    if (const auto last = ParseNumber<uint32_t>(words.back())) return Snapshot{*last, 0, fileName};
    return std::nullopt;
}

// A directory from the caller wins, and `ctdir` is then not read.
std::string ChooseDirectory(const Config& config, const std::string& dir) {
    return dir.empty() ? KavMain::FindCodeTableFullDir(config.Read<std::string>("ctdir")) : dir;
}

/// A compression run names itself in its marker file first and writes its time.log last, once
/// every result is written. Without that, its last snapshot need not be its result.
void WarnIfUnfinished(const std::string& dir) {
    // The space ends the version, so a longer version that begins with the same characters does
    // not match. A directory without this marker gives no warning.
    const std::string marker = Format("__%s ", KavMain::kavVersion);
    const std::vector<std::string> names = ListDirectory(dir, "__*");
    const bool isRun = std::ranges::any_of(
        names, [&](const std::string& name) { return name.starts_with(marker); });
    if (!isRun || FileUtils::FileExists(dir + "time.log")) return;
    Logger::LogWarning(Format(
        "The run in %s did not finish: it has no time.log, so its tables may not be its result.",
        dir));
}

std::unique_ptr<CodeTable> Load(const Snapshot& snapshot, const std::string& dir, Database& db) {
    const std::string path = FileUtils::WithSeparator(dir);
    WarnIfUnfinished(path);
    return RequireCodeTable(path + snapshot.fileName, db);
}

}  // namespace

// Splits a run's directory name at its third and fourth dash. "x-all-10d-nop-7" gives "x-all-10d",
// "nop" and "7". Dashes are counted from the front, so further ones stay in the last part, while
// one inside the database's name would shift every part. Fewer than four dashes is a failure.
CompressTag KavMain::ParseCompressTag(std::string_view path) {
    if (path.ends_with('/') || path.ends_with('\\')) path.remove_suffix(1);
    const std::string tag = FileUtils::BaseName(path);
    const auto dashAfter = [&](size_t place) {
        const size_t dash = tag.find('-', place + 1);
        if (dash == tag.npos) throw OperationFailure("ParseCompressTag", "Not a run's tag: " + tag);
        return dash;
    };
    const size_t third = dashAfter(dashAfter(dashAfter(0)));
    const size_t fourth = dashAfter(third);
    return {tag.substr(0, third), tag.substr(third + 1, fourth - third - 1),
            tag.substr(fourth + 1)};
}

// The first base under which the directory exists wins. The empty base comes first, so a path that
// is valid as given is taken before any of the configured places.
std::string KavMain::FindCodeTableFullDir(const std::string& dir) {
    for (const std::string& base :
         {std::string(), Zaro::sWorkingDir, Zaro::sExpDir + "compress/",
          Zaro::sDataDir + "compress/", Zaro::sCtReposDir, Zaro::sDataDir}) {
        const std::string path = base + FileUtils::WithSeparator(dir);
        if (FileUtils::DirectoryExists(path)) return path;
    }
    throw Failure("KavMain::FindCodeTableFullDir() :: Cannot find code table directory.", dir);
}

// Never returns an empty list: where nothing matches, it throws. The callers rely on this when
// they take the front or the back without a test.
std::vector<Snapshot> KavMain::LoadCodeTableFileList(std::string_view range,
                                                     const std::string& dir) {
    const auto [lowest, highest] = ParseRange(range);
    std::vector<Snapshot> snapshots;
    for (const std::string& fileName : ListDirectory(dir, "*.ct")) {
        const std::optional<Snapshot> snapshot = ParseSnapshotName(fileName);
        if (snapshot && snapshot->minSup >= lowest && snapshot->minSup <= highest) {
            snapshots.push_back(*snapshot);
        }
    }
    if (snapshots.empty()) {
        throw OperationFailure("LoadCodeTableFileList",
                               "Geen specifiek genoemde codetables gevonden...",
                               Format("supports %s in %s", range, dir));
    }
    // The counts are swapped between the two sides, so supports rise while counts fall within a
    // support: (10, 900), (10, 500), (20, 300). The front is thus the lowest support with its
    // highest count, and the back the highest support with its lowest count.
    std::ranges::stable_sort(snapshots, [](const Snapshot& a, const Snapshot& b) {
        return std::tie(a.minSup, b.numCandidates) < std::tie(b.minSup, a.numCandidates);
    });
    return snapshots;
}

std::vector<Snapshot> KavMain::LoadCodeTableFileList(const Config& config, const std::string& dir) {
    const std::string chosen = ChooseDirectory(config, dir);
    return LoadCodeTableFileList(config.Read<std::string>("minsups"), chosen);
}

// Considers all supports in the directory, whereas the overload with a `Config` keeps to the range
// in `minsups`.
std::unique_ptr<CodeTable> KavMain::LoadFirstCodeTable(Database& db, const std::string& dir) {
    return Load(LoadCodeTableFileList(kAllSupports, dir).front(), dir, db);
}

std::unique_ptr<CodeTable> KavMain::LoadLastCodeTable(Database& db, const std::string& dir) {
    return Load(LoadCodeTableFileList(kAllSupports, dir).back(), dir, db);
}

std::unique_ptr<CodeTable> KavMain::LoadFirstCodeTable(const Config& config, Database& db,
                                                       const std::string& dir) {
    // The directory is resolved once, so the list and the table that is loaded come from the same
    // place.
    const std::string chosen = ChooseDirectory(config, dir);
    return Load(LoadCodeTableFileList(config, chosen).front(), chosen, db);
}

std::unique_ptr<CodeTable> KavMain::LoadLastCodeTable(const Config& config, Database& db,
                                                      const std::string& dir) {
    const std::string chosen = ChooseDirectory(config, dir);
    return Load(LoadCodeTableFileList(config, chosen).back(), chosen, db);
}

std::unique_ptr<CodeTable> KavMain::LoadCodeTableForMinSup(const Config& config, Database& db,
                                                           uint32_t minSup,
                                                           const std::string& dir) {
    // The separator is needed because file names are appended directly, both here and in
    // `WarnIfUnfinished`.
    const std::string chosen = FileUtils::WithSeparator(ChooseDirectory(config, dir));
    // The list is already limited to `minsups`, so `minSup` must lie in that range as well. Among
    // snapshots of the same support, the one with the highest count is tried first.
    for (const Snapshot& snapshot : LoadCodeTableFileList(config, chosen)) {
        if (snapshot.minSup != minSup) continue;
        // A table that does not load is passed over for the next of the same support. The warning
        // waits until one has loaded.
        if (auto table = CodeTable::LoadCodeTable(chosen + snapshot.fileName, db)) {
            WarnIfUnfinished(chosen);
            return table;
        }
    }
    throw OperationFailure("LoadCodeTableForMinSup", "Code table for specified minsup not found.",
                           Format("support %u in %s", minSup, chosen));
}

// Returns null where the repository or a matching entry is missing. A matching directory that
// holds no snapshots makes `LoadLastCodeTable` throw instead.
std::unique_ptr<CodeTable> KavMain::RetrieveCodeTable(const std::string& name, Database& db) {
    if (!FileUtils::DirectoryExists(Zaro::sCtReposDir)) return nullptr;
    // The name is no pattern: it may hold "." or "[".
    for (const std::string& entry : ListDirectory(Zaro::sCtReposDir, "*")) {
        // A prefix is enough, since a run's directory may carry more after the strategy. The first
        // match decides: if it is a plain file, the search ends with null.
        if (!entry.starts_with(name)) continue;
        const std::string path = FileUtils::WithSeparator(Zaro::sCtReposDir) + entry;
        return FileUtils::IsDirectory(path) ? LoadLastCodeTable(db, path) : nullptr;
    }
    return nullptr;
}

std::unique_ptr<CodeTable> KavMain::RetrieveCodeTable(const Config& config, Database& db) {
    const auto strategy = config.Read<std::string>("prunestrategy");
    const auto order = config.Read<std::string>("iscorder");
    const auto minSup = config.Read<std::string>("iscminsup");
    const auto type = config.Read<std::string>("isctype");
    const auto dbName = config.Read<std::string>("dbname");
    // Builds the same form as the stem of a run's directory: x, all, 10, d and nop give
    // "x-all-10d-nop". The support is read as text and goes in unchanged.
    return RetrieveCodeTable(Format("%s-%s-%s%s-%s", dbName, type, minSup, order, strategy), db);
}

}  // namespace kav
