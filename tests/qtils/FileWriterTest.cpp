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
        const FileSizeLimit limit(4);
        WriteFile(path, "unwritable", [](FileWriter& file) { file.Write("too long"); });
    });
    EXPECT_THAT(failure, StartsWith("unwritable [" + path));
    EXPECT_EQ(dir.Read("out"), "old");
    EXPECT_THAT(dir.List(), ElementsAre("out"));
}

TEST(FileWriter, ALostResultOrLogLineDecidesTheExitStatus) {
    const auto loseResult = [] {
        TryWriteFile("/no/such/directory/out", [](FileWriter&) {});
        std::_Exit(ExitStatus());
    };
    const auto loseLogLine = [] {
        LogFile log;
        log.Open("/dev/full", LogFile::Mode::Append);
        log.Write("line\n");
        std::_Exit(ExitStatus());
    };
    EXPECT_EXIT(loseResult(), ExitedWithCode(1), "could not write /no/such/directory/out");
    EXPECT_EXIT(loseLogLine(), ExitedWithCode(1), "could not write /dev/full");
}

}  // namespace
}  // namespace kav::test
