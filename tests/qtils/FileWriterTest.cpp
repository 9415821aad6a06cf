/*
 * Follows what is written through a FileWriter until it appears under its target name. The text is
 * held apart until Commit, which WriteFile calls for once its callback has returned, so a failure
 * before that point leaves the old file as it was. Pipes and the console cannot be replaced like
 * this and are written in place. The last test covers losses that do not throw but show in the
 * exit status of the process.
 */
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include <gmock/gmock.h>

#include "qtils/FileWriter.h"
#include "qtils/LogFile.h"
#include "support/Failures.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::StartsWith;

// Gives the message of the failure, or 'no failure' when the text was written.
std::string FailureOfWriting(const std::string& path) {
    return FailureOf(
        [&] { WriteFile(path, "unwritable", [](FileWriter& file) { file.Write("text"); }); });
}

TEST(FileWriter, ReplacesTheTargetOnlyAtTheCommit) {
    const TempDir dir;
    FileWriter file(dir.Write("out", "old"), "unwritable");
    file.Print("%s %d", "???", 7);
    file.Overwrite(0, "new");
    file.Write("!");
    EXPECT_EQ(dir.Read("out"), "old");
    file.Commit();
    EXPECT_EQ(dir.Read("out"), "new 7!");
    EXPECT_THAT(dir.List(), ElementsAre("out"));
}

TEST(FileWriter, AFailedLastWriteLeavesTheOldFileAndNothingElse) {
    const TempDir dir;
    const std::string path = dir.Write("out", "old");
    const std::string failure = FailureOf([&] {
        // Four bytes are fewer than the eight of 'too long', so the write cannot complete. The
        // limit ends with the lambda, before the checks below run.
        const FileSizeLimit limit(4);
        WriteFile(path, "unwritable", [](FileWriter& file) { file.Write("too long"); });
    });
    EXPECT_THAT(failure, StartsWith("unwritable [" + path));
    EXPECT_EQ(dir.Read("out"), "old");
    EXPECT_THAT(dir.List(), ElementsAre("out"));
}

TEST(FileWriter, FollowsLinksAndKeepsPermissions) {
    namespace fs = std::filesystem;
    const TempDir dir;
    fs::permissions(dir.Write("real/old", "old"), fs::perms::owner_all);
    // The target of a link is relative to the directory of the link. toNew points at a file that
    // does not exist yet and must create it, while loop points at itself and never reaches a file.
    fs::create_symlink("real/old", dir.Path("toOld"));
    fs::create_symlink("real/new", dir.Path("toNew"));
    fs::create_symlink("loop", dir.Path("loop"));
    EXPECT_EQ(FailureOfWriting(dir.Path("toOld")), "no failure");
    EXPECT_EQ(FailureOfWriting(dir.Path("toNew")), "no failure");
    EXPECT_THAT(FailureOfWriting(dir.Path("loop")), StartsWith("unwritable"));
    EXPECT_EQ(dir.Read("real/old") + dir.Read("real/new"), "texttext");
    // owner_all includes the execute bit, which a newly created file would not normally have, so
    // the permissions must come from the replaced file.
    EXPECT_EQ(fs::status(dir.Path("real/old")).permissions(), fs::perms::owner_all);
}

TEST(FileWriter, WritesToAPipeAndToTheConsoleInPlace) {
    const TempDir dir;
    ASSERT_EQ(mkfifo(dir.Path("pipe").c_str(), S_IRWXU), 0);
    // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
    // own thread or the test would hang.
    auto received = std::async(std::launch::async, [&] { return dir.Read("pipe"); });
    EXPECT_EQ(FailureOfWriting(dir.Path("pipe")), "no failure");
    EXPECT_EQ(received.get(), "text");

    testing::internal::CaptureStdout();
    PrintText("before ");
    // This path is the process's own standard output. The text must land between the two prints,
    // so what was printed earlier has to be flushed before it.
    FailureOfWriting("/proc/self/fd/1");
    PrintText(" after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before text after");
}

TEST(FileWriter, ALostResultOrLogLineDecidesTheExitStatus) {
    // Runs in the child process of EXPECT_EXIT. _Exit skips the usual clean-up, so the status
    // comes from ExitStatus alone.
    const auto loseResult = [] {
        TryWriteFile("/no/such/directory/out", [](FileWriter&) {});
        std::_Exit(ExitStatus());
    };
    const auto loseLogLine = [] {
        LogFile log;
        // Opening /dev/full succeeds, but writes to it fail as if the disk were full, so the loss
        // shows only once the line is written.
        log.Open("/dev/full", LogFile::Mode::Append);
        log.Write("line\n");
        std::_Exit(ExitStatus());
    };
    EXPECT_EXIT(loseResult(), ExitedWithCode(1), "could not write /no/such/directory/out");
    EXPECT_EXIT(loseLogLine(), ExitedWithCode(1), "could not write /dev/full");
}

}  // namespace
}  // namespace kav::test
