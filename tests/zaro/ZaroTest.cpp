/*
 * Feeds settings text through the program's global settings parser and looks at the static values,
 * directories and failures that result. Those statics are shared by the whole process, so the
 * fixture guards the ones it touches and moves the executable directory into a temporary tree.
 * Within a test, successive calls of Apply work on the same statics, so an earlier call can show
 * in a later expectation.
 */
#include <omp.h>

#include <list>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/Config.h"
#include "qtils/FileUtils.h"
#include "qtils/ScopedValue.h"
#include "qtils/SystemUtils.h"
#include "support/Failures.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

constexpr uint64_t kMegabyte = 1 << 20;

/// Puts the executable in a directory of its own, and restores the settings afterwards.
class ZaroTest : public testing::Test {
protected:
    // Clearing the directory settings first means that a path seen in a test comes from the new
    // executable directory or from the applied text. With the executable in bin/, the defaults
    // become its siblings, such as xps/ and data/.
    ZaroTest() {
        for (std::string* setting :
             {&Zaro::sExecDir, &Zaro::sDbReposDir, &Zaro::sIscReposDir, &Zaro::sCtReposDir,
              &Zaro::sExpDir, &Zaro::sDataDir, &Zaro::sWorkingDir, &Zaro::sTempDir}) {
            mDirectories.emplace_back(*setting, "");
        }
        Zaro::SetExecDir(dir.Path("bin/"));
    }

    static void Apply(const std::string& settings) {
        Config config;
        std::istringstream in(settings);
        in >> config;
        Zaro::ParseGlobalSettings(config);
    }

    const TempDir dir;

private:
    // A list builds each guard in place and does not move it when others are added.
    std::list<ScopedValue<std::string>> mDirectories;
    ScopedValue<uint64_t> mCap{Zaro::sMaxMemUse, Zaro::sMaxMemUse};
    ScopedValue<uint32_t> mThreads{Zaro::sNumThreads, 1};
    ScopedValue<bool> mMineToMemory{Zaro::sMineToMemory, false};
};

TEST_F(ZaroTest, EveryInstanceSetsAndCreatesItsDirectories) {
    Apply("datadir = " + dir.Path("d/") + "\ninternalmineto = memory\nnumthreads = auto");
    EXPECT_EQ(Zaro::sIscReposDir, dir.Path("d/candidates/"));
    EXPECT_TRUE(Zaro::sMineToMemory);
    EXPECT_EQ(omp_get_max_threads(), omp_get_num_procs());

    // Empty settings bring back the defaults for the mining target and the threads, so nothing of
    // the first call remains in them.
    Apply("");
    EXPECT_EQ(Zaro::sWorkingDir, dir.Path("xps/"));
    EXPECT_EQ(Zaro::sTempDir, dir.Path("bin/"));
    EXPECT_FALSE(Zaro::sMineToMemory);
    EXPECT_EQ(Zaro::sNumThreads, 1u);
    for (const char* name : {"data/datasets", "data/candidates", "data/codetables", "xps"}) {
        EXPECT_TRUE(FileUtils::DirectoryExists(dir.Path(name))) << name;
    }
}

TEST_F(ZaroTest, RefusesABadSettingBeforeItMakesADirectory) {
    // A path below a regular file cannot become a directory, whatever the permissions, so creating
    // it fails predictably.
    const std::string blocked = dir.Write("file", "") + "/xps/";
    const std::pair<std::string, std::string> cases[] = {
        {"expdir = " + blocked,
         "Could not create the experiment directory. [" + blocked + ": Not a directory]"},
        {"numthreads = -1", "(0 to 1024, or auto), but is '-1'"},
        {"numthreads = 1025", "(0 to 1024, or auto), but is '1025'"},
        {"numthreads = 100000", "(0 to 1024, or auto), but is '100000'"},
        {"maxmemusage = lots", "but is 'lots'"},
        {"maxmemusage = 512mb", "but is '512mb'. Write the number alone, without 'mb'."},
        {"verbosity = 256", "'verbosity' needs a number within its range (0 to 255)"},
        {"internalmineto = Memory", "Unknown mining target: Memory"},
        {"internalmineto = mem", "Unknown mining target: mem"},
    };
    for (const auto& [settings, message] : cases) {
        const std::string& text = settings;  // A lambda cannot capture a structured binding.
        EXPECT_THAT(FailureOf([&] { Apply(text); }), HasSubstr(message)) << settings;
        // Even where only a later setting is bad, none of the default directories may have been
        // made.
        EXPECT_FALSE(FileUtils::DirectoryExists(dir.Path("xps"))) << settings;
        EXPECT_FALSE(FileUtils::DirectoryExists(dir.Path("data"))) << settings;
    }
    Apply("numthreads = 1024\ninternalmineto = file\nmaxmemusage = 100");
    EXPECT_EQ(Zaro::sNumThreads, 1024u);
    EXPECT_FALSE(Zaro::sMineToMemory);
    Apply("internalmineto =");
    EXPECT_FALSE(Zaro::sMineToMemory);
}

TEST_F(ZaroTest, ReadsTheMemoryCap) {
    const uint64_t total = SystemUtils::GetTotalMemory();
    // The order matters, as the cases share one cap: the empty settings still expect the 100 MB of
    // the case before. A cap of 17592186044416 MB is 2^44 times 2^20 bytes, which would wrap to 0
    // in 64 bits, and must become the total memory instead. A "." makes the number a share, so 2.5
    // is held to the total.
    const std::pair<std::string, uint64_t> cases[] = {
        {"maxmemusage = 100\nmaxmemoryusage = 7", 100 * kMegabyte},
        {"", 100 * kMegabyte},
        {"maxmemoryusage = 7", 7 * kMegabyte},
        {"maxmemusage = 17592186044416", total},
        {"maxmemusage = 0", 0},
        {"maxmemusage = 1e2", 100 * kMegabyte},
        {"maxmemusage = 0.5", total / 2},
        {"maxmemusage = 2.5", total},
        {"maxmemusage = AVAILABLE", 0},
    };
    for (const auto& [settings, cap] : cases) {
        Apply(settings);
        // The tolerance is relative, so a cap of 0 must match exactly.
        EXPECT_NEAR(Zaro::sMaxMemUse, cap, cap / 1e6) << settings;
    }
    EXPECT_GT(Zaro::GetMaxMemUse(), 0u);
    Apply("maxmemusage = 1");
    EXPECT_EQ(Zaro::GetRemainingMaxMemUse(), 0u);
    // The keyword is case-sensitive, and 5e-1 is refused although it equals 0.5, because it has no
    // ".".
    for (const std::string value : {"available", "-0.5", "a.lot", "1e30", "5e-1", "-1", "-5"}) {
        EXPECT_THAT(FailureOf([&] { Apply("maxmemusage = " + value); }),
                    HasSubstr(", or AVAILABLE, or with a \".\" a share such as 0.5), but is '" +
                              value + "'."));
    }
}

}  // namespace
}  // namespace kav::test
