// Every configuration in examples/ works, each in an installation of its own.

#include <filesystem>
#include <set>
#include <sstream>

#include <gmock/gmock.h>

#include "qtils/DirectoryIterator.h"
#include "qtils/FileUtils.h"
#include "support/Workbench.h"

namespace kav::test {
namespace {

/// The examples that a first line "# Needs: a.conf b.conf" names.
std::vector<std::string> PrerequisitesOf(const std::string& configuration) {
    constexpr std::string_view kLabel = "# Needs:";
    const std::string firstLine = configuration.substr(0, configuration.find('\n'));
    if (!firstLine.starts_with(kLabel)) return {};
    std::istringstream names(firstLine.substr(kLabel.size()));
    return {std::istream_iterator<std::string>(names), {}};
}

class ExampleTest : public testing::TestWithParam<std::string> {
protected:
    ExampleTest() {
        std::filesystem::copy(SourcePath("examples"), mBench.Path("examples"),
                              std::filesystem::copy_options::recursive);
    }

    void RunExample(const std::string& name) {
        if (!mStarted.insert(name).second) return;
        const std::string path = "examples/" + name;
        for (const std::string& other : PrerequisitesOf(mBench.Read(path))) RunExample(other);

        const Outcome outcome = mBench.RunProgram({path});
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome;
        EXPECT_TRUE(outcome.Printed("Check results in:")) << name << ": " << outcome;
        // Repositories belong beside data/datasets/, not in it.
        for (const auto& entry :
             std::filesystem::directory_iterator(mBench.Path("data/datasets"))) {
            EXPECT_FALSE(entry.is_directory()) << name << " made " << entry.path();
        }
    }

private:
    Workbench mBench;
    std::set<std::string> mStarted;
};

TEST_P(ExampleTest, Runs) { RunExample(GetParam()); }

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
    std::string name = FileUtils::ExtractFileName(info.param);
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest,
                         testing::ValuesIn(ListDirectory(SourcePath("examples/"), "*\\.conf")),
                         CaseName);

}  // namespace
}  // namespace kav::test
