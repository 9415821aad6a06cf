/*
 * Runs the instances of a configuration file one after another, and turns the exceptions they
 * throw into printed messages and noted failures. `ProcessConf` does both by passing its work to
 * `ReportingFailures`, which other drivers use as well. A failure ends the remaining instances of
 * that file, but the caller carries on.
 */
#include "Runner.h"

#include <algorithm>
#include <new>

#include "KavConf.h"
#include "pipeline/KavMain.h"
#include "qtils/Format.h"
#include "qtils/SystemUtils.h"

namespace kav {
namespace {

constexpr std::string_view kBanner =
    " ---------------------------------- KAV orvex ---------------------------------\n\n";
constexpr uint32_t kPauseMilliseconds = 1000;

void RunInstance(const KavConf& set, uint32_t index) {
    Config instance = set.GetConfig(index);
    KavMain(instance).Execute();
}

void RunInstances(const KavConf& set, uint32_t first, uint32_t last) {
    const uint32_t count = set.GetNumInstances();
    if (std::max(first, last) > count) {
        throw Failure("Ho! ho! ho! There arent that many instances in the config file",
                      Format("the instances are numbered 1 to %u", count));
    }
    // With five instances, 0 and 0 run all five, 0 and 3 only the first, 3 and 0 only the third,
    // and 2 and 4 the second to the fourth. Numbers count from 1 here, and `KavConf` counts from
    // 0.
    if (first == 0) {
        last = last == 0 ? count : 1;
        first = 1;
    }
    if (first >= last) return RunInstance(set, first - 1);
    for (uint32_t index = first - 1; index < last; ++index) {
        RunInstance(set, index);
        PrintText("\n\n");
        SystemUtils::Sleep(kPauseMilliseconds);
    }
}

void Report(std::string_view text, std::string_view context = {}) {
    Print("\n!! Run-time fatal exception:\n ! %s\n", text);
    // Every failure has its line on standard error: its context, or else its own first line.
    NoteFailure(context.empty() ? text.substr(0, text.find('\n')) : context);
}

}  // namespace

void ProcessConf(const std::string& path, uint32_t first, uint32_t last) {
    Print("%s** Processing conf: '%s'\n", kBanner, path);
    ReportingFailures(
        [&] {
            KavConf set;
            set.Read(path);
            RunInstances(set, first, last);
        },
        path);
}

void ReportingFailures(const std::function<void()>& action, std::string_view file) {
    try {
        action();
    } catch (const FatalFault&) {
        // Must precede the other handlers, so that a fatal fault ends the whole program and not
        // just this action.
        throw;
    } catch (const Config::key_not_found& missing) {
        // For this exception `what()` is the bare key, so the message is built around it.
        Print("\n\nFatal: Required key '%s' not found in config file.\n", missing.what());
        const std::string where = file.empty() ? "" : Format("%s: ", file);
        NoteFailure(!missing.GetContext().empty()
                        ? missing.GetContext()
                        : Format("%s%s is missing", where, missing.what()));
    } catch (const Failure& failure) {
        Report(failure.what(), failure.GetContext());
    } catch (const std::bad_alloc&) {
        Report("Out of memory.");
    } catch (const std::exception& error) {
        Report(error.what());
    }
}

}  // namespace kav
