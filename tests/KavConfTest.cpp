/*
 * Checks which settings win when a named configuration is merged with the user, external and data
 * directory files, by writing the merged set back out and comparing its text.
 */
#include <gtest/gtest.h>

#include "KavConf.h"
#include "qtils/ScopedValue.h"
#include "support/Failures.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

TEST(KavConf, MergesItsFourFilesInOrder) {
    const TempDir dir;
    const ScopedValue execDir(Zaro::sExecDir, dir.Path());
    const auto merged = [&](const std::string& settings) {
        // The four files share keys so that each overlap shows a winner: b goes to named over
        // user, c to outer over named, and d to datadir over all.
        dir.Write("named.conf", "b = named\nc = named\nd = named\n" + settings);
        KavConf set;
        set.Read(dir.Path("named"));
        set.Write(dir.Path("merged"));
        return dir.Read("merged");
    };
    dir.Write("kav.user.conf", "command = user\nb = user\n");
    dir.Write("outer.conf", "c = outer\nd = outer\nexternalconf = not followed\n");
    dir.Write("datadir.conf", "d = datadir\n");

    EXPECT_EQ(merged("datadir =\nExternalConf = " + dir.Path("outer")),
              "b = named\nc = outer\ncommand = user\nd = datadir\ndatadir = \n");
    // With this data directory `datadir.conf` has no effect, and without an external file c and d
    // stay as named.
    EXPECT_EQ(merged("datadir = x/"),
              "b = named\nc = named\ncommand = user\nd = named\ndatadir = x/\n");
    // The setting gives the name without its ending; the message shows `.conf` added.
    EXPECT_EQ(FailureOf([&] { merged("externalconf = nowhere"); }),
              "Specified external config file nowhere.conf does not exist! "
              "[nowhere: No such file or directory]");
}

}  // namespace
}  // namespace kav::test
