// The mining task, and the way from a user's own file to a code table.

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/FileUtils.h"
#include "qtils/Format.h"
#include "support/SampleData.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Both strings end in a line break, so a test can append its own settings, and a later line
// replaces an earlier one: "command = le" takes the place of frequent.
const std::string kMine = "taskclass = mine\ncommand = frequent\n";
const std::string kCompress =
    "taskclass = main\ncommand = compress\nalgo = coverpartial\nprunestrategy = pop\n";

/// The lines of a text collection that hold a set of one to `maxLength` items, which is below 10.
std::vector<std::string> SetLines(const std::string& collection, int maxLength) {
    std::vector<std::string> lines;
    std::istringstream text(collection);
    for (std::string line; std::getline(text, line);) {
        // A set's line starts with its length, as in "4: 1 4 7 27 (36)", where '4' - '0' gives 4.
        // The check of the second character drops the header lines, such as "mi: ...", and also
        // any set of ten or more items, whose colon comes one place later.
        if (line[1] == ':' && line[0] - '0' <= maxLength) lines.push_back(line);
    }
    return lines;
}

TEST(MineTest, FromAFimiFileToACodeTable) {
    const Workbench bench;
    std::string fimi;
    for (Items row : RandomRows(5, 80, 14, 0.6)) {
        // Makes the item numbers odd and leaves gaps between them, 0 becoming 1 and 3 becoming 7,
        // so that a mix-up between a file's own numbers and consecutive ones can show.
        for (Item& item : row) item = 2 * item + 1;
        if (!row.empty()) fimi += Join(row) + "\n";
    }
    bench.Write("data/datasets/shop.dat", fimi);
    // A bare name means the native file; the message says how to get at this one.
    EXPECT_THAT(bench.Run(kMine + "iscname = shop-all-4d").out,
                HasSubstr("shop from repository directories. data/datasets/shop.dat is "
                          "there: read it with dbname = shop.dat, or convert it once "
                          "with convertdb (dbname = shop, dbinencoding = fimi,"));
    bench.RunOk(kMine + "iscname = shop-all-4d\ndbname = shop.dat");
    // The removal reports true only if the file was there, which proves where the run wrote it. It
    // also empties xps/mine, as the loop below expects to find a single file there.
    EXPECT_TRUE(std::filesystem::remove(bench.Path("xps/mine/shop-all-4d.isc")));
    bench.RunOk(
        "taskclass = datatrans\ncommand = convertdb\ndbname = shop\n"
        "dbinencoding = fimi\ndboutencoding = kav\n");
    // The bare name that was refused at first now works, because the conversion has put shop.db
    // beside the text file.
    bench.RunOk("taskclass = main\ncommand = analysedb\ndbname = shop\n");
    EXPECT_THAT(bench.Find("data/datasets/shop*"),
                ElementsAre("data/datasets/shop.dat", "data/datasets/shop.db",
                            "data/datasets/shop.db.analysis.txt"));

    // The file name is the one that mining must choose, which need not repeat the request: cls
    // becomes closed and 0.1d becomes 0.10d, while 0.035d keeps its third decimal. An extension in
    // the requested name decides the format by itself, as the last case shows.
    const struct {
        std::string settings;
        std::string fileName;
        std::string header;
    } cases[] = {
        {"iscname = shop-all-4d\niscStoreType = bisc", "shop-all-4d.isc", "kavfis"},
        {"iscname = shop-cls-0.1d\ncroupier = fim", "shop-closed-0.10d.isc", "kavfis"},
        {"iscname = shop-all-0.035d\ncroupier = fim\niscStoreType = bisc", "shop-all-0.035d.bisc",
         "binkavfis"},
        {"iscname = shop-maxlen[3]-4d", "shop-maxlen[3]-4d.isc", "kavfis"},
        {"iscname = shop-all-4d.bisc", "shop-all-4d.bisc", "binkavfis"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.fileName);
        // The reference: a compression that mines for itself. It runs before this case's
        // collection is put into data/candidates, so it cannot pick that one up.
        const Outcome direct = bench.RunOk(kCompress + sample.settings + "\niscifmined = zap");

        bench.RunOk(kMine + sample.settings);
        // An assertion that stops the test, since the rename below needs exactly this file. The
        // rename in turn clears the directory for the next case.
        ASSERT_EQ(bench.FindOne("xps/mine/*"), "xps/mine/" + sample.fileName);
        const std::string stored = "data/candidates/" + sample.fileName;
        std::filesystem::rename(bench.Path("xps/mine/" + sample.fileName), bench.Path(stored));
        EXPECT_THAT(bench.Read(stored), StartsWith(sample.header));

        const Outcome outcome = bench.RunOk(kCompress + "iscname = " + sample.fileName);
        // Equal results alone would not show that the stored file was used, as the run could have
        // mined the collection again.
        EXPECT_TRUE(outcome.Printed(" * Retrieved:\t\t" + sample.fileName)) << outcome;
        EXPECT_EQ(ResultOf(outcome), ResultOf(direct));
    }
}

TEST(MineTest, ALengthLimitKeepsTheShortSetsOfAllAlsoThroughChunks) {
    const Workbench bench;
    bench.RunOk(kMine + "iscname = tictactoe-all-5d");
    // The expected sets come from an unlimited run, cut to four items here, so the limit is
    // checked against the miner's own full answer.
    const auto expected = SetLines(bench.Read("xps/mine/tictactoe-all-5d.isc"), 4);

    // Chunks are merged under this name.
    bench.Write("xps/mine/tictactoe-maxlen[4]-5d.bisc", "an earlier result");
    const Outcome outcome =
        bench.RunOk(kMine + "iscname = tictactoe-maxlen[4]-5d\nmaxmemusage = 1");
    // Makes sure that the memory limit really forced the run to spill; otherwise the merging of
    // chunks would go untested.
    EXPECT_TRUE(outcome.Printed("Stored chunk #2 (gathering more itemsets)")) << outcome;
    // The bound of 9 is wider than the limit of 4 on purpose: a set of five items that slipped
    // through would be kept here and break the comparison. The order of the sets must agree as
    // well.
    EXPECT_EQ(SetLines(bench.Read("xps/mine/tictactoe-maxlen[4]-5d.isc"), 9), expected);
    EXPECT_EQ(bench.Read("xps/mine/tictactoe-maxlen[4]-5d.bisc"), "an earlier result");
    // The full collection, the limited one and the earlier result. A forgotten chunk would be a
    // fourth file.
    EXPECT_EQ(bench.Find("xps/mine/*").size(), 3u);
}

TEST(MineTest, AFailedRunSaysWhyAndWritesNothing) {
    const Workbench bench;
    // The supports 1.5, 99.9 and 100.5 are refused, whereas 0.1 and 0.035 are accepted in the
    // first test. The message quotes the number together with the whole name.
    const std::pair<std::string, std::string> cases[] = {
        {"command = le", "MineLowEntropySets - Not implemented."},
        {"command = rare", "HandleTask - Unable to handle task `rare`"},
        {"dbname = tictactoe", "Required key 'iscname'"},
        {"iscname = absent-all-5d", "Unable to retrieve absent"},
        {"iscname = tictactoe-maxlen[]-5d", "Unknown pattern type: maxlen[] ("},
        {"iscname = tictactoe-all-1.5d", "'1.5' in the collection name tictactoe-all-1.5d"},
        {"iscname = tictactoe-all-99.9d", "'99.9' in the collection name tictactoe-all-99.9d"},
        {"iscname = tictactoe-all-100.5d", "'100.5' in the collection name tictactoe-all-100.5d"},
    };
    for (const auto& [settings, message] : cases) {
        const Outcome outcome = bench.Run(kMine + settings);
        EXPECT_EQ(outcome.status, 1) << outcome;
        EXPECT_TRUE(outcome.Printed(message)) << outcome;
    }
    // All cases share the bench, so this one look covers every failed run.
    EXPECT_THAT(bench.Find("xps/mine/*"), IsEmpty());
}

TEST(MineTest, RefusesWhatItCannotMineBeforeItReadsTheDatabase) {
    // The message says what is wrong; the context is the setting at fault with the values it
    // allows, and is looked for in the error stream. Values are case-sensitive: BISC is refused
    // where bisc is allowed.
    const struct {
        std::string settings, message, context;
    } cases[] = {
        {"croupier = fim\niscStoreType = BISC", "Unknown collection file type: BISC",
         "iscStoreType = BISC; allowed: isc, bisc"},
        {"croupier = fim\niscStoreType = x", "Unknown collection file type: x",
         "iscStoreType = x; allowed: isc, bisc"},
        {"croupier = x", "Cannot create Croupier with that name.", "croupier = x; allowed: fim"},
        {"iscname = tictactoe-all-20w", "Unknown order in the collection name tictactoe-all-20w: w",
         "iscname = tictactoe-all-20w; allowed order codes: u, d, a, al,"},
        {"iscname = tictactoe-foo-20d", "Unknown pattern type: foo (",
         "iscname = tictactoe-foo-20d; allowed pattern types: all, cls, closed, maxlen[N]"},
        {"croupier = fim\niscname = tictactoe-foo-20d", "Unknown pattern type: foo (",
         "iscname = tictactoe-foo-20d; allowed pattern types:"},
        {"iscname = tictactoe-maxlen[x]-20d", "Not a maximum length: maxlen[x]", "maxlen[3]"},
    };
    for (const auto& [settings, message, context] : cases) {
        SCOPED_TRACE(settings);
        // The settings follow a valid iscname, so a case that brings its own name replaces it and
        // the others fail for their own reason alone.
        const std::string run = kMine + "iscname = tictactoe-all-20d\n" + settings;
        EXPECT_THAT(Workbench().ExpectRefusedBeforeReading(run, message).err, HasSubstr(context));
    }
}

// Whatever mines a collection writes it under the name that the run looked for, and so it refuses
// a name that it could not write as a collection file. A different collection lies beside each
// name's stem, where a run once wrote: it stays as it was.
TEST(MineTest, AMinedCollectionIsWrittenOnlyUnderTheNameThatWasLookedFor) {
    const std::string table = "algo = coverpartial\nprunestrategy = pop\ndbname = tictactoe\n";
    // The routes by which a collection gets mined: by a compression that stores or keeps it, in
    // memory, in memory with a limit that calls for chunks of either type, by compress_ng, by the
    // robust test and by the mining task itself.
    const std::string ways[] = {
        kCompress + "iscifmined = store",
        kCompress + "iscifmined = keep",
        kCompress + "internalmineto = memory\niscifmined = store",
        kCompress + "internalmineto = memory\nmaxmemusage = 1\niscifmined = keep",
        kCompress +
            "internalmineto = memory\nmaxmemusage = 1\niscifmined = keep\n"
            "iscChunkType = isc",
        "taskclass = compress_ng\ncommand = compress\n" + table +
            "internalmineto = memory\niscifmined = store",
        "taskclass = test\ncommand = robust\n" + table,
        kMine,
    };
    const std::string stem = "tictactoe-all-5d";
    // Doubled extensions, endings of temporary files and the extensions of other formats. None of
    // them may be taken for a plain collection name.
    const std::string refused[] = {".isc.bisc", ".bisc.isc", ".isc-tmp", ".bisc-tmp",
                                   ".fi",       ".fimi",     ".dat",     ".db"};
    // A well-formed collection with a single set, so a run that took it by mistake could go on
    // without an error, and a run that wrote over it would change its bytes.
    const std::string other =
        "kavfis-1.3\nmi: numSets=1 minSup=36 maxLen=4 sepRows=0 iscOrder=u "
        "patType=rows dbName=tictactoe\n4: 1 4 7 27 (36)\n";
    std::vector<std::pair<std::string, bool>> names = {{stem + ".isc", true},
                                                       {stem + ".bisc", true}};
    for (const std::string& extension : refused) names.emplace_back(stem + extension, false);
    for (const auto& [name, minable] : names) {
        for (const std::string& way : ways) {
            SCOPED_TRACE(name + "\n" + way);
            // Ten names times eight ways make 80 runs, each on its own bench, so nothing that one
            // run wrote can be found by the next.
            const Workbench bench;
            const std::string nameStem = FileUtils::ExtractFileName(name);
            std::vector<std::string> others;
            for (const std::string dir : {"data/candidates/", "xps/compress/", "xps/mine/"}) {
                for (const std::string& file : {nameStem, nameStem + ".isc", nameStem + ".bisc"}) {
                    // The looked-for name itself must stay absent, or the run would load it
                    // instead of mining. For tictactoe-all-5d.isc this leaves
                    // tictactoe-all-5d.bisc as the decoy, once in each of the three directories.
                    if (file == name || file == stem) continue;
                    bench.Write(dir + file, other);
                    others.push_back(dir + file);
                }
            }
            // The binary search below needs the names in order.
            std::ranges::sort(others);

            const Outcome outcome = bench.Run(way + "\niscname = " + name);
            // The collections in the repository and in the tasks' working directories.
            std::vector<std::string> written;
            for (const std::string& file : bench.Find("*")) {
                // Two slashes mean a file directly in a task's directory, like xps/mine/a.isc;
                // files deeper down, in a directory of a single run, are left out.
                const bool inPlace =
                    file.starts_with("data/candidates/") ||
                    (file.starts_with("xps/") && std::ranges::count(file, '/') == 2);
                if (inPlace && FileUtils::BaseName(file).starts_with(stem) &&
                    !std::ranges::binary_search(others, file)) {
                    written.push_back(file);
                }
            }
            for (const std::string& file : others) EXPECT_TRUE(bench.Read(file) == other) << file;
            if (minable) {
                EXPECT_EQ(outcome.status, 0) << outcome;
                // A way may leave no collection at all, and then the loop has nothing to check;
                // what it does leave must carry the exact name.
                for (const std::string& file : written) EXPECT_EQ(FileUtils::BaseName(file), name);
            } else {
                EXPECT_EQ(outcome.status, 1) << outcome;
                EXPECT_FALSE(outcome.Printed("** Database ::")) << outcome;
                EXPECT_THAT(outcome.err, HasSubstr("iscname = " + name +
                                                   "; to be mined, a "
                                                   "collection name ends in .isc, .bisc or no "
                                                   "extension, once"));
                EXPECT_THAT(written, IsEmpty());
            }
        }
    }
}

TEST(MineTest, ASpillFileThatCannotBeOpenedEndsTheWholeBatch) {
    // A path near the system's limit leaves no room for the file, or none for its directory, and
    // unlike a permission it stops every user.
    for (const size_t room : {30, 10}) {
        const Workbench bench;
        std::string dir = bench.Path("xps/");
        // Leaves space for the task's directory. With a PATH_MAX of 4096 and a room of 30 the path
        // grows to 4056 characters, and to 4066 once histogram/ is added.
        const size_t length = PATH_MAX - room - std::strlen("histogram/");
        while (dir.size() < length) dir += dir.size() % 200 == 0 ? '/' : 'x';
        dir.back() = '/';
        std::filesystem::create_directories(dir);
        bench.Write("fatal.conf",
                    "taskclass = main\ncommand = histogram\ndbname = tictactoe\n"
                    "iscname = tictactoe-cls-50d\nexpdir = " +
                        dir);
        bench.Write("next.conf", kMine + "iscname = tictactoe-all-50d");
        bench.Write("runs.txt", "fatal.conf\nnext.conf\n");

        const Outcome outcome = bench.RunProgram({"batch", "runs.txt"});
        // An ordinary refusal ends with 1. The different status marks an error that ends the
        // program instead of the single run.
        EXPECT_EQ(outcome.status, 255) << outcome;
        EXPECT_TRUE(outcome.Printed("Error: cannot open file /")) << outcome;
        EXPECT_TRUE(outcome.Printed(".tmp for write\n")) << outcome;
        // The second configuration would have written to xps/mine, so an empty result shows that
        // the batch never reached it.
        EXPECT_THAT(bench.Find("xps/*"), IsEmpty());
    }
}

}  // namespace
}  // namespace kav::test
