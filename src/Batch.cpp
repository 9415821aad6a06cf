#include "Batch.h"

#include <algorithm>

#include "Runner.h"
#include "qtils/Config.h"
#include "qtils/DirectoryIterator.h"
#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "qtils/LineReader.h"

namespace kav {
namespace {

constexpr uint64_t kCopyBlockSize = 2048;

void RunBatchLine(const std::string& line) {
    if (line.size() <= 1 || line.starts_with('#')) {
        Print("Batch -- skipping '%s'\n", line);
    } else {
        ProcessConf(line);
    }
}

/// Leaves out the way up, and the intermediate files of runs that are still going.
bool IsWalked(const std::string& name) {
    return name != "." && name != ".." && !name.starts_with(".kav-");
}

/// Visits the files of `dir` that match the pattern, and then its subdirectories, `depth` levels
/// down. A directory that holds an entry matching `skipPattern` is left out with all below it.
/// A link to a directory is not entered, so that each directory is visited once. Only regular
/// files, and links to them, are visited: reading a pipe or a device could wait forever. A link
/// that leads nowhere is visited too, so that what it should have given is missed aloud.
void Walk(const std::string& dir, uint32_t depth, const std::string& pattern,
          const std::string& skipPattern, const std::function<void(const std::string&)>& visit) {
    if (!skipPattern.empty() && FileUtils::CountFiles(dir, skipPattern) > 0) return;
    for (directory_iterator entry(dir, pattern); entry.next();) {
        const std::string path = entry.fullpath();
        if (IsWalked(entry.filename()) &&
            (FileUtils::IsRegularFile(path) || !FileUtils::Exists(path))) {
            visit(path);
        }
    }
    if (depth == 0) return;
    for (directory_iterator entry(dir, "*"); entry.next();) {
        if (IsWalked(entry.filename()) && FileUtils::IsDirectory(entry.fullpath()) &&
            !FileUtils::IsSymbolicLink(entry.fullpath())) {
            Walk(entry.fullpath(), depth - 1, pattern, skipPattern, visit);
        }
    }
}

void DoSmartBatch(const std::string& dir, uint32_t depth, const std::string& executePattern,
                  const std::string& skipPattern) {
    Walk(dir, depth, executePattern, skipPattern, [](const auto& path) { ProcessConf(path); });
}

/// Whether the file was one to collect: the output itself, left by an earlier collect, is not.
bool Collect(const std::string& path, FileWriter& output) {
    if (FileUtils::IsSameFile(path, output.GetPath())) return false;
    Print(" * Collecting: %s\n", path);
    if (!FileUtils::FileExists(path)) {
        NoteFailure("could not read " + DescribeFileError(path));
        return true;
    }
    const std::string failure = "Could not read a file to collect.";
    LineReader input(path, failure);
    while (input.BytesLeft() > 0) {
        const auto block = input.NextBytes(std::min(input.BytesLeft(), kCopyBlockSize));
        if (!block) throw input.Error(failure, "it became shorter meanwhile");
        output.Write(*block);
    }
    return true;
}

/// The number of files that matched, the output left out.
uint64_t DoSmartCollect(const std::string& dir, uint32_t depth, const std::string& collectPattern,
                        FileWriter& output) {
    uint64_t numMatched = 0;
    Walk(dir, depth, collectPattern, "",
         [&](const auto& path) { numMatched += Collect(path, output); });
    return numMatched;
}

/// What a smart batch file and a smart collect file have in common.
struct WalkFile {
    WalkFile(const std::string& path, std::string_view patternKey) {
        config.ReadFile(path);
        config.DetermineNumInsts();
        if (config.GetNumInstances() > 1) {
            throw Failure("Bummer. Multiple config instances in smartbatch not supported.", path);
        }
        rootDir = config.Read<std::string>("rootdir");
        pattern = config.Read<std::string>(patternKey);
        depth = config.Read<uint32_t>("recursedepth", 0);
        if (!FileUtils::DirectoryExists(rootDir)) {
            throw Failure("Specified rootdir does not seem to exist. Emergency exit.",
                          Format("%s: rootdir = %s", path, rootDir));
        }
    }

    Config config;
    std::string rootDir;
    std::string pattern;
    uint32_t depth = 0;
};

}  // namespace

void ProcessBatch(const std::string& path) {
    bool opened = false;
    try {
        LineReader batch(path, {});
        opened = true;
        while (const auto line = batch.NextLine()) {
            const std::string conf(*line);
            const uint64_t failures = NumNotedFailures();
            RunBatchLine(conf);
            // The failure itself may have had no context to print: the batch says where it was.
            if (NumNotedFailures() != failures) {
                NoteFailure(Format("%s, line %lu: %s failed", path, batch.Tell().lineNumber, conf));
            }
        }
    } catch (const FatalFault&) {
        throw;
    } catch (const Failure& failure) {
        PrintText(opened ? "* Error while reading batch file.\n"
                         : "* Could not read batch file.\n");
        NoteFailure(failure.GetContext());
    }
}

void ProcessSmartBatch(const std::string& path) {
    ReportingFailures(
        [&] {
            const WalkFile file(path, "execute");
            DoSmartBatch(file.rootDir, file.depth, file.pattern,
                         file.config.Read<std::string>("skipifexists", ""));
        },
        path);
}

void ProcessSmartCollect(const std::string& path) {
    ReportingFailures(
        [&] {
            const WalkFile file(path, "collect");
            FileWriter output(file.config.Read<std::string>("output", "collect.csv"),
                              "Could not write the collected files.");
            const uint64_t failures = NumNotedFailures();
            const uint64_t numMatched =
                DoSmartCollect(file.rootDir, file.depth, file.pattern, output);
            // A file that could not be read would be missing: the earlier output is kept instead.
            if (NumNotedFailures() != failures) return;
            // An earlier output left in place would look current, so nothing found is written too.
            output.Commit();
            if (numMatched == 0) {
                NoteFailure(
                    Format("no file below %s matched collect = %s", file.rootDir, file.pattern));
            }
        },
        path);
}

}  // namespace kav
