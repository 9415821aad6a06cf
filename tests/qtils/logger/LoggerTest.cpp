/*
 * Sends messages through the static Logger and compares what reaches the console, the summary and
 * the application log. Logger is shared by the whole process, so the fixture points it at a fresh
 * directory before each test and takes it down afterwards. A message's level, set by EnterLevel
 * and LeaveLevel, decides which destinations show it and how far it is indented. The progress bar
 * is tested on a StdOutLogger of its own.
 */
#include <gmock/gmock.h>

#include "qtils/logger/FileLogger.h"
#include "qtils/logger/Logger.h"
#include "qtils/logger/StdOutLogger.h"
#include "support/Failures.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class LoggerTest : public testing::Test {
protected:
    LoggerTest() {
        Logger::SetAppLogDir(dir.Path());
        Logger::SetCommandLogDir(dir.Path());
        Logger::Init(true, 1, 2, 100);
    }
    ~LoggerTest() override {
        // Has to come before the directory goes away. Members are destroyed after this body, so
        // the loggers are gone by then.
        Logger::CleanUp();
        Logger::SetAppLogDir("");
    }

    const TempDir dir;
};

TEST_F(LoggerTest, EachMessageReachesItsOwnDestinations) {
    // At level 0 this log receives the warning and the error, but none of the levelled messages.
    Logger::AddLogger(std::make_unique<FileLogger>(dir.Path(), "extra.log", 0));
    CaptureStdout();
    Logger::LogWarning("w");
    Logger::LogError("e");
    // No level has been entered yet, and leaving must not go below zero: 'one' still appears at
    // level 1, with a single tab.
    Logger::LeaveLevel();
    for (const char* message : {"one", "two", "three"}) {
        Logger::EnterLevel();
        Logger::LogMessageToAll(message);
    }
    for (int i = 0; i < 3; ++i) Logger::LeaveLevel();
    Logger::CleanUp();
    Logger::LogWarning("too late");

    const std::string unleveled = " ** WARNING : w **\n\n ** ERROR : e **\n\n";
    // The levels are 1 on the console and 2 on disk, as given to Init. So 'one' reaches both,
    // 'two' only the summary and 'three' neither, and the warning sent after CleanUp is nowhere.
    EXPECT_EQ(GetCapturedStdout(), unleveled + "\tone\n");
    EXPECT_EQ(dir.Read("_summary.log"), unleveled + "\tone\n\t\ttwo\n");
    EXPECT_EQ(dir.Read("extra.log"), unleveled);
    // The application log takes the error but not the warning, with a number in brackets in front.
    EXPECT_THAT(dir.Read("_kav.log"),
                testing::MatchesRegex("\\[[0-9]+\\] --  \\*\\* ERROR : e \\*\\*\n"));
}

TEST_F(LoggerTest, TheSummaryIsOpenedByItsFirstMessageAndThenStays) {
    Logger::sLogToDisk = false;
    // With logging to disk off, the file is not even created, as the empty listing shows.
    Logger::LogMessageTo("unseen", Logger::kToSummary);
    EXPECT_THAT(dir.List(), ElementsAre());

    Logger::sLogToDisk = true;
    // The setting is a prefix put straight in front of '_summary.log', so this one names a
    // directory that does not exist. The failed attempt must not keep a later message from opening
    // the summary.
    Logger::SetCommandLogDir(dir.Path("missing/"));
    EXPECT_EQ(FailureOf([] { Logger::LogMessageTo("lost", Logger::kToSummary); }),
              "FileLogger::FileLogger -- Cannot open logfile for writing.");
    for (const char* prefix : {"first", "second"}) {
        Logger::SetCommandLogDir(dir.Path(prefix));
        // The first message opens first_summary.log. The second prefix comes too late, so its
        // message is added to the same file.
        Logger::LogMessageTo(prefix, Logger::kToSummary);
    }
    EXPECT_EQ(dir.Read("first_summary.log"), "first\nsecond\n");
}

TEST_F(LoggerTest, AnUnwritableApplicationLogFailsNobody) {
    Logger::SetAppLogDir(dir.Path("missing/"));
    // The same missing directory that makes the summary throw must not stop a command when it
    // concerns the application log.
    EXPECT_NO_THROW(Logger::CommandInit("main", "compress"));
}

TEST(StdOutLogger, AMessageBecomesTheLabelOfTheProgressBar) {
    StdOutLogger logger(1);
    CaptureStdout();
    logger.InitProgress(30, "start");
    logger.LogMessage(std::string(50, 'x'));
    logger.ShowProgress(15);
    logger.EndProgress();
    // Half of 30 fills 15 of the 30 places. The message printed nothing itself but replaced
    // 'start' as the label, cut from 50 to 38 characters, which makes a line of 31 + 10 + 38 = 79.
    EXPECT_EQ(GetCapturedStdout(), "[" + std::string(15, '\xf0') + std::string(15, ' ') +
                                       "] 15/30 : " + std::string(38, 'x') + "\r\n");
}

}  // namespace
}  // namespace kav::test
