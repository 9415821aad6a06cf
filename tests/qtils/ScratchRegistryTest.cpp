/*
 * Interrupts a process in the middle of its work and then looks at what it left on the disk. The
 * lambda runs in the child of a death test, where the registry is told to remove scratch data on a
 * signal. The parent afterwards finds the directory with the old file and the finished one.
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "qtils/FileWriter.h"
#include "qtils/ScratchDirectory.h"
#include "qtils/ScratchRegistry.h"
#include "support/TempDir.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::KilledBySignal;

TEST(ScratchRegistry, AnInterruptionRemovesWhatIsNotInPlaceAndEndsTheProcessByTheSignal) {
    const TempDir dir;
    dir.Write("earlier", "old");
    const auto interrupted = [&] {
        ScratchRegistry::RemoveOnInterruption();
        {
            const ScratchRegistry::Guard guard;
            // Without this the child would remove the whole directory, and the parent would have
            // nothing to check. The inner block ends the guard before anything else is created.
            ScratchRegistry::Forget(guard, dir.Path());  // It holds what is looked at afterwards.
        }
        const ScratchDirectory scratch(dir.Path());
        std::ofstream(scratch.GetPath() + "chunk") << "sets";
        // Never committed, so the signal finds its text still outside the target, and 'earlier'
        // must keep its old content.
        FileWriter unfinished(dir.Path() + "earlier", "unwritable");
        unfinished.Write("new");
        WriteFile(dir.Path() + "finished", "unwritable",
                  [](FileWriter& file) { file.Write("all"); });
        kill(getpid(), SIGTERM);
        // Leaves time for the signal to end the process. If it does not, the exit with 0 below
        // makes the test fail instead of hang.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::_Exit(0);
    };
    EXPECT_EXIT(interrupted(), KilledBySignal(SIGTERM), "");

    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        entries.push_back(entry.path().filename());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::ranges::sort(entries);
    EXPECT_THAT(entries, ElementsAre("earlier", "finished"));
    EXPECT_EQ(dir.Read("earlier"), "old");
    EXPECT_EQ(dir.Read("finished"), "all");
}

}  // namespace
}  // namespace kav::test
