/*
 * Checks the helpers for paths, directories and directory listings against a real directory that
 * each test creates for itself. The helpers report in two ways: many return false and leave the
 * decision to the caller, while others, such as RequirePath, throw, and FailureOf then yields the
 * message. The steps of a test build on each other, because what one call creates or moves is what
 * the next one finds.
 */
#include <gmock/gmock.h>

#include "qtils/DirectoryIterator.h"
#include "qtils/FileUtils.h"
#include "qtils/TimeUtils.h"
#include "support/Failures.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(FileUtils, SplitsPaths) {
    // Each row holds the file, the directory given, and then what both must be afterwards. A
    // directory that was given wins over the one in the path and gets a closing slash, so 'out'
    // becomes 'out/'. Backslashes separate too and come out as '/'.
    std::string cases[][4] = {{"data/sets/x.db", "", "x.db", "data/sets/"},
                              {"x.db", "", "x.db", ""},
                              {"/x.db", "", "x.db", "/"},
                              {"a\\b", "", "b", "a/"},
                              {"a\\b", "out", "b", "out/"}};
    // The bindings refer to the array itself, which cannot be const because the call changes both
    // of its arguments in place.
    for (auto& [file, dir, expectedFile, expectedDir] : cases) {
        FileUtils::SplitPathFromFilename(file, dir);
        EXPECT_EQ(file, expectedFile);
        EXPECT_EQ(dir, expectedDir);
    }
    // The extension is what starts at the last dot, the dot included, while ExtractFileName cuts
    // the extension off and keeps the directory.
    EXPECT_EQ(FileUtils::ExtractExtension("x.tar.gz"), ".gz");
    EXPECT_EQ(FileUtils::ExtractExtension("README"), "");
    EXPECT_EQ(FileUtils::ExtractFileName("dir/x.db"), "dir/x");
}

TEST(FileUtils, CreatesOneLevelOrAWholePath) {
    const TempDir dir;
    const std::string path = dir.Path("ab/cd/ef/");
    // The parents ab and cd do not exist yet, and this call makes a single level, so it fails.
    EXPECT_FALSE(FileUtils::CreateDirIfNotExists(path));
    EXPECT_TRUE(FileUtils::CreatePath(path));
    // CreatePath reports whether it created the path, so a second call is false. The variant below
    // reports whether the path is there, so it is true.
    EXPECT_FALSE(FileUtils::CreatePath(path));
    EXPECT_TRUE(FileUtils::CreatePathIfNotExists(path));
    EXPECT_FALSE(FileUtils::FileExists(path));
    // A plain file under that name is not accepted as the directory.
    EXPECT_FALSE(FileUtils::CreateDirIfNotExists(dir.Write("file", "")));

    FileUtils::RequirePath(dir.Path("gh/ij/"), "failed");
    EXPECT_TRUE(FileUtils::DirectoryExists(dir.Path("gh/ij/")));
    // 'file' was written above as a plain file, so no directory can be made below it, and the
    // system's reason becomes part of the message.
    EXPECT_EQ(FailureOf([&] { FileUtils::RequirePath(dir.Path("file/kl/"), "failed"); }),
              "failed [" + dir.Path("file/kl/") + ": Not a directory]");
}

TEST(FileUtils, MovesOverAFileAndKnowsOneFileByAnyName) {
    const TempDir dir;
    dir.Write("a", "new");
    dir.Write("sub/b", "old");
    EXPECT_TRUE(FileUtils::FileMove(dir.Path("a"), dir.Path("sub/b")));
    EXPECT_EQ(dir.Read("sub/b"), "new");
    // The first move took 'a' away, so there is nothing left to move.
    EXPECT_FALSE(FileUtils::FileMove(dir.Path("a"), dir.Path("c")));
    // The two spellings differ as text but lead to one file, so comparing names would not do. A
    // name without a file is the same as none.
    EXPECT_TRUE(FileUtils::IsSameFile(dir.Path("sub/b"), dir.Path("sub/../sub/./b")));
    EXPECT_FALSE(FileUtils::IsSameFile(dir.Path("sub/b"), dir.Path("a")));
    EXPECT_TRUE(FileUtils::RemoveFile(dir.Path("sub/b")));
    EXPECT_FALSE(FileUtils::RemoveFile(dir.Path("sub/b")));
    EXPECT_THAT(dir.List(), ElementsAre());

    std::string modes;
    for (const auto type : {FileOpenType::Readable, FileOpenType::Writable,
                            FileOpenType::BinaryReadable, FileOpenType::BinaryWritable}) {
        modes += FileUtils::FileOpenTypeToString(type) + " ";
    }
    EXPECT_EQ(modes, "r w rb wb ");
    // The cast makes a value that is none of the four modes, which must fail instead of yielding
    // some mode string.
    EXPECT_EQ(FailureOf([] { FileUtils::FileOpenTypeToString(static_cast<FileOpenType>(4)); }),
              "FileOpenTypeToString - Unknown FileOpenType");
}

TEST(FileUtils, EveryClaimGetsADirectoryOfItsOwn) {
    const TempDir dir;
    std::string previous;
    // The three claims usually fall within one second, so the time alone could not tell them
    // apart. std::exchange compares with the stamp before and stores the new one in the same step.
    for (int i = 0; i < 3; ++i) {
        const std::string stamp = FileUtils::ClaimStampedDirectory(dir.Path("run-"));
        EXPECT_NE(stamp, std::exchange(previous, stamp));
        EXPECT_TRUE(FileUtils::DirectoryExists(dir.Path("run-" + stamp + "/")));
    }
    EXPECT_EQ(FileUtils::CountFiles(dir.Path(), "run-*"), 3u);
    // The directory above the claimed one is not created, so its absence is a failure and not a
    // reason to try further stamps.
    EXPECT_THROW(FileUtils::ClaimStampedDirectory(dir.Path("missing/run-")), Failure);

    // Two runs that began in the same second, long ago.
    constexpr std::time_t kBegan = 1614589507;
    EXPECT_EQ(FileUtils::ClaimStampedDirectory(dir.Path("old-"), kBegan),
              TimeUtils::GetTimeStampString(kBegan));
    // The stamp of kBegan was taken by the call before, so this claim moves on to the next free
    // second.
    EXPECT_EQ(FileUtils::ClaimStampedDirectory(dir.Path("old-"), kBegan),
              TimeUtils::GetTimeStampString(kBegan + 1));
}

TEST(DirectoryIterator, ListsWholeNameMatchesInOrder) {
    const TempDir dir;
    // In the pattern '*.conf' the dot stands for any one character, so 'axconf' matches and
    // 'conf', which has none to spare, does not. The whole name must match, which leaves out
    // 'a.conf~'.
    for (const char* name : {"d/b.conf", "d/conf", "d/a.conf", "d/axconf", "d/a.conf~"}) {
        dir.Write(name, "");
    }
    EXPECT_THAT(ListDirectory(dir.Path("d"), "*.conf"), ElementsAre("a.conf", "axconf", "b.conf"));
    // The five files and the entries '.' and '..' make 7.
    EXPECT_EQ(FileUtils::CountFiles(dir.Path("d"), "*"), 7u);

    directory_iterator entry(dir.Path("d"), "b*");
    // next() has to succeed before fullpath() has an entry to tell of.
    ASSERT_TRUE(entry.next());
    EXPECT_EQ(entry.fullpath(), dir.Path("d/b.conf"));
    EXPECT_FALSE(entry.next());

    EXPECT_THAT(FailureOf([&] { ListDirectory(dir.Path("missing"), "*"); }),
                StartsWith("directory_iterator :: path does not exist"));
    // The directory is missing here too, yet the pattern is what gets reported, so it is compiled
    // before the path is looked at.
    EXPECT_THAT(FailureOf([&] { ListDirectory(dir.Path("missing"), "[a"); }),
                StartsWith("directory_iterator :: failed compiling"));
}

}  // namespace
}  // namespace kav::test
