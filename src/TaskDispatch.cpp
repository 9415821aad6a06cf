// From a task class to its handler, and the frame around every task.

#include <memory>

#include "pipeline/KavMain.h"
#include "qtils/SystemUtils.h"
#include "qtils/logger/Logger.h"
#include "tasks/DidiRA.h"
#include "tasks/MainTH.h"
#include "tasks/MineTH.h"
#include "tasks/TaskHandler.h"
#include "tasks/VeruDozeTH.h"
#include "tasks/datatrans/DataTransformTH.h"
#include "tasks/dissim/DissimilarityTH.h"
#include "tasks/miss/MissingValuesTH.h"
#include "tasks/recommend/RecommendTH.h"
#include "tasks/test/TestTH.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

using HandlerFactory = std::unique_ptr<TaskHandler> (*)(Config&);

template <class Handler>
std::unique_ptr<TaskHandler> Create(Config& config) {
    return std::make_unique<Handler>(config);
}

constexpr Word<HandlerFactory> kTaskClasses[] = {
    // Compression with mined candidates, and work with code tables.
    {"main", Create<MainTH>},
    // Mining alone.
    {"mine", Create<MineTH>},
    // Converting and transforming data.
    {"datatrans", Create<DataTransformTH>},
    // Compression that generates its own candidates.
    {"compress_ng", Create<DidiRA>},
    // Joint compression of the classes of a database.
    {"verudoze", Create<VeruDozeTH>},
    // Dissimilarity between databases.
    {"dissim", Create<DissimilarityTH>},
    // Missing values.
    {"miss", Create<MissingValuesTH>},
    // Recommendation.
    {"recommend", Create<RecommendTH>},
    // Assorted experiments.
    {"test", Create<TestTH>},
};

std::unique_ptr<TaskHandler> CreateHandler(const std::string& taskClass, Config& config) {
    if (const auto create = FindWord(kTaskClasses, taskClass)) return (*create)(config);
    throw Failure(Format("No TaskHandler available for `%s`", taskClass),
                  AllowedWords(kTaskClasses, "taskclass", taskClass));
}

/// Keeps the loggers for the length of a task, however that ends.
class TaskLoggers {
public:
    explicit TaskLoggers(bool logToDisk) {
        Logger::Init(logToDisk, kConsoleLevel, kSummaryLevel, kExtendedLevel);
    }
    ~TaskLoggers() { Logger::CleanUp(); }
    TaskLoggers(const TaskLoggers&) = delete;
    TaskLoggers& operator=(const TaskLoggers&) = delete;

private:
    static constexpr uint32_t kConsoleLevel = 1;
    static constexpr uint32_t kSummaryLevel = 2;
    static constexpr uint32_t kExtendedLevel = 100;
};

std::string_view DescribePriority(bool low) {
    if (Zaro::sOutputLevel == 1) return low ? "Low" : "High";
    return low ? "Low, in no particular hurry" : "High, full steam ahead";
}

void PrintRunHeader(bool lowPriority) {
    if (Zaro::sOutputLevel == 0) return;
    Print(" * Verbosity:\t\t%d\n", Zaro::sOutputLevel);
    Print(" * Max Mem Usage:\t%dmb\n", Zaro::GetMaxMemUse() >> 20);
    Print(" * Priority:\t\t%s\n", DescribePriority(lowPriority));
    if (Zaro::sNumThreads > 1) Print(" * Threaded:\t\tusing %d threads\n", Zaro::sNumThreads);
    PrintText("\n");
}

}  // namespace

KavMain::KavMain(Config& config)
    : mConfig(config), mTaskClass(config.Read<std::string>("taskclass")) {
    Zaro::ParseGlobalSettings(config);
}

void KavMain::Execute() {
    const std::unique_ptr<TaskHandler> handler = CreateHandler(mTaskClass, mConfig);
    // The switches are read before anything is written, so that a bad one leaves no trace.
    const bool logsCommands = mConfig.ReadSwitch("logstuff", true);
    const bool logsToDisk = handler->ShouldWriteTaskLogs();
    const bool lowPriority = mConfig.ReadSwitch("takeiteasy", false);
    Logger::SetAppLogDir(Zaro::sExecDir);
    if (logsCommands) Logger::CommandInit(mTaskClass, mConfig.Read<std::string>("command"));
    Zaro::SetWorkingDir(Zaro::sExpDir + handler->BuildWorkingDir());
    const TaskLoggers loggers(logsToDisk);

    Zaro::sOutputLevel = mConfig.Read<uint8_t>("verbosity", 2);
    PrintRunHeader(lowPriority);
    if (lowPriority) SystemUtils::TakeItEasy();

    handler->HandleTask();

    const std::string& results = handler->GetResultsDir();
    PrintAbove(0, "\n * Check results in:\t%s\n", results.empty() ? Zaro::sWorkingDir : results);
    if (logsCommands) Logger::CommandEnd();
}

}  // namespace kav
