#include <gmock/gmock.h>

#include "support/Workbench.h"

namespace kav::test {
namespace {

using testing::HasSubstr;

// An unknown task class shows which instance ran, at no cost.
constexpr std::string_view kThreeInstances = "command = x\ntaskclass = [one|two|three]\n";

TEST(CommandLine, PrintsItsVersion) {
    const Outcome outcome = Workbench().RunProgram({"-version"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "KAV mark Orvex revision 0 build n\n");
}

TEST(CommandLine, SelectsFilesAndInstancesOrSaysWhyNot) {
    const Workbench bench;
    bench.Write("kav.conf", "command = x\ntaskclass = default\n");
    bench.Write("a.conf", kThreeInstances);
    bench.Write("a/keeps-a-directory-of-the-same-name", "");
    bench.Write("nocommand.conf", "taskclass = main\n");
    bench.Write("noclass.conf", "command = x\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "\n!! Run-time fatal exception:\n ! No TaskHandler available for `default`\n"},
        {{"a"}, "`one`"},
        {{"a.conf", "0"}, "`one`"},
        {{"a", "2"}, "`two`"},
        {{"a", "2.0e0"}, "`two`"},
        {{"a", "+2"}, "`two`"},
        {{"a.conf", "2", "3"}, "`two`"},
        {{"a.conf", "3", "1"}, "`three`"},
        {{"a.conf", "0", "3"}, "`one`"},
        {{"a.conf", "4"}, "Ho! ho! ho! There arent that many instances in the config file"},
        {{"a.conf", "1", "4"}, "Ho! ho! ho!"},
        {{"a.conf", "-1"}, "Ho! ho! ho!"},
        {{"a.conf", "1e3"}, "Ho! ho! ho!"},
        {{"a.conf", "4294967297"}, "Ho! ho! ho!"},
        {{"a.conf", "x"}, "'x' is not an instance number.\n\n"},
        {{"a.conf", "1.5"}, "'1.5' is not an instance number.\n\n"},
        {{"a.conf", "0x1"}, "'0x1' is not an instance number.\n\n"},
        {{"a.conf", "1", "1,000"}, "'1,000' is not an instance number.\n\n"},
        {{"a.conf", "1", "many"}, "'many' is not an instance number.\n\n"},
        {{"a.conf", "1", "2e0.5"}, "'2e0.5' is not an instance number.\n\n"},
        {{"a.conf", "1_0"}, "'1_0' is not an instance number.\n\n"},
        {{"a.conf", "1", "1_0"}, "'1_0' is not an instance number.\n\n"},
        {{"a.conf", "2x"}, "'2x' is not an instance number.\n\n"},
        {{"a", "1", "2"}, "Unknown command: a\n\n"},
        {{"a.conf", "1", "2", "3"}, "Error. Wrong number of arguments.\n\n"},
        {{"b"}, "Config file b (or b.conf) does not exist!"},
        {{"nocommand"}, "No command specified."},
        {{"noclass"}, "\n\nFatal: Required key 'taskclass' not found in config file.\n"},
        {{"batch", "missing"}, "* Could not read batch file.\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome outcome = bench.RunProgram(arguments);
        EXPECT_THAT(outcome.out, HasSubstr(message));
        EXPECT_EQ(outcome.status, 1) << outcome;
    }
    EXPECT_THAT(bench.RunProgram({"a"}).err, HasSubstr("taskclass = one; allowed: main, mine, "));
}

TEST(CommandLine, RelativePathsKeepTheirMeaningAfterTheChangeOfDirectory) {
    const Workbench bench;
    bench.Write("bin/kav.user.conf", "command = x\n");
    bench.Write("deep/down/a.conf", "externalconf = beside\n");
    bench.Write("deep/down/beside.conf", "taskclass = found\n");
    const Outcome outcome = bench.RunProgram({"deep/down/a.conf"});
    EXPECT_THAT(outcome.out, testing::StartsWith("Changed working directory to: deep/down\n"));
    EXPECT_THAT(outcome.out, HasSubstr("`found`"));
}

}  // namespace
}  // namespace kav::test
