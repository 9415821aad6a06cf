/*
 * Turns the program's arguments into one call of a driver and its outcome into an exit status.
 * `RunCommandLine` records where the executable is, then `RunArguments` picks the action by the
 * number of arguments and a few fixed words. Ordinary failures are reported and counted on the
 * way, and the status is read from that count at the end; a fatal fault passes through to the
 * outer handler.
 */
#include "CommandLine.h"

#include <filesystem>
#include <limits>
#include <optional>

#include "Batch.h"
#include "Runner.h"
#include "qtils/Failure.h"
#include "qtils/FileUtils.h"
#include "qtils/StringUtils.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

constexpr std::string_view kUsage =
    "usage: kavorvex [FILE [INSTANCE] | FILE.conf FIRST LAST | batch FILE | -version]";

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void RecordExecutable(const std::string& program) {
    // `DirName` keeps the closing slash, and file names are appended to the result as it is. A
    // program invoked without a directory gets the current one.
    const std::string dir = FileUtils::DirName(program);
    Zaro::SetExecDir(dir.empty() ? FileUtils::GetCurDirectory() : dir);
    Zaro::SetExecName(program);
}

std::string Absolute(const std::string& path) {
    return path.starts_with('/') ? path : FileUtils::GetCurDirectory() + path;
}

/// Changes into the file's directory, and returns a path that names the file from there.
std::string EnterDirectoryOf(const std::string& path) {
    std::string dir = FileUtils::DirName(path);
    if (dir.empty()) return path;
    if (dir.size() > 1) dir.pop_back();  // The root stays the root.

    // Both paths must be made absolute before the change of directory: a relative "bin/" would
    // afterwards be looked up below the new one.
    std::string absolutePath = Absolute(path);
    Zaro::SetExecDir(Absolute(Zaro::sExecDir));
    std::error_code ignored;  // Reading the file will say what is wrong.
    std::filesystem::current_path(dir, ignored);
    Print("Changed working directory to: %s\n", dir);
    return absolutePath;
}

void RunFile(const std::string& typedPath) {
    const std::string path = EnterDirectoryOf(typedPath);
    // Tests the path as typed, not the absolute one, so that the names of directories above it
    // that the user did not type cannot decide the kind of file.
    if (Holds(typedPath, ".smartbatch")) return ProcessSmartBatch(path);
    if (Holds(typedPath, ".smartcollect")) return ProcessSmartCollect(path);
    if (Holds(typedPath, ".batch")) return ProcessBatch(path);
    ProcessConf(path);
}

void Refuse(std::string_view message) {
    PrintText(message);
    NoteFailure(kUsage);
}

/// The instance number as a setting reads a number; one that is negative or too large turns into
/// one beyond the last instance, and is refused as such.
std::optional<uint32_t> InstanceNumber(const std::string& argument) {
    const auto number = StringUtils::ReadNumber<int64_t>(argument);
    if (!number) return std::nullopt;
    constexpr uint32_t kBeyondAll = std::numeric_limits<uint32_t>::max();
    return *number < 0 || *number > kBeyondAll ? kBeyondAll : static_cast<uint32_t>(*number);
}

/// The arguments are a path and one or two instance numbers.
void RunInstances(const std::vector<std::string>& arguments) {
    const std::string& path = arguments[0];
    const bool isRange = arguments.size() == 3;
    if (isRange && !Holds(path, ".conf")) return Refuse(Format("Unknown command: %s\n\n", path));
    const auto first = InstanceNumber(arguments[1]);
    // A missing second number becomes 0, which with a first number above 0 means that instance
    // alone: "a.conf 3" runs the third.
    const auto last = InstanceNumber(isRange ? arguments[2] : "0");
    if (!first || !last) {
        // If the first number was readable, the fault is in the third argument, because the "0"
        // put in for a missing one can be read.
        const std::string& word = first ? arguments[2] : arguments[1];
        return Refuse(Format("'%s' is not an instance number.\n\n", word));
    }
    ProcessConf(path, *first, *last);
}

void RunArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        ProcessConf("kav.conf");
    } else if (arguments.size() == 1 && arguments[0] == "-version") {
        Print("KAV mark %s revision %s build %s\n", "Orvex", "0", "n");
    } else if (arguments.size() == 1) {
        RunFile(arguments[0]);
    } else if (arguments.size() == 2 && arguments[0] == "batch") {
        ProcessBatch(arguments[1]);
    } else if (arguments.size() <= 3) {
        RunInstances(arguments);
    } else {
        Refuse("Error. Wrong number of arguments.\n\n");
    }
}

}  // namespace

int RunCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    try {
        ReportingFailures([&] {
            RecordExecutable(program);
            RunArguments(arguments);
        });
        return ExitStatus();
    } catch (const FatalFault& fault) {
        // Arrives here because `ReportingFailures` passes fatal faults on. The text gets a line
        // end only if it lacks one, and its first line stands in for an empty context.
        const std::string_view text = fault.what();
        Print("%s%s", text, text.ends_with('\n') ? "" : "\n");
        const std::string& context = fault.GetContext();
        NoteFailure(context.empty() ? text.substr(0, text.find('\n')) : context);
        return FatalFault::kExitStatus;
    }
}

}  // namespace kav
