// Every configuration in examples/ works, each in an installation of its own, and its closing
// line names the directory that holds what it wrote.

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

/// An installation with a copy of examples/, in which an example runs after those it needs.
class ExampleBench : public Workbench {
public:
    ExampleBench() {
        std::filesystem::copy(SourcePath("examples"), Path("examples"),
                              std::filesystem::copy_options::recursive);
    }

    /// Runs the examples that the configuration needs, each once, and then the configuration.
    Outcome RunExample(const std::string& path) {
        RunPrerequisites(path);
        return RunOnce(path);
    }

    void RunPrerequisites(const std::string& path) {
        for (const std::string& other : PrerequisitesOf(Read(path))) {
            if (mStarted.insert(other).second) RunExample("examples/" + other);
        }
    }

private:
    Outcome RunOnce(const std::string& path) {
        const Outcome outcome = RunProgram({path});
        EXPECT_EQ(outcome.status, 0) << path << ": " << outcome;
        EXPECT_TRUE(outcome.Printed("Check results in:")) << path << ": " << outcome;
        // Repositories belong beside data/datasets/, not in it.
        for (const auto& entry : std::filesystem::directory_iterator(Path("data/datasets"))) {
            EXPECT_FALSE(entry.is_directory()) << path << " made " << entry.path();
        }
        return outcome;
    }

    std::set<std::string> mStarted;
};

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, Runs) { ExampleBench().RunExample("examples/" + GetParam()); }

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
    std::string name = FileUtils::ExtractFileName(info.param);
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest,
                         testing::ValuesIn(ListDirectory(SourcePath("examples/"), "*\\.conf")),
                         CaseName);

/// What an example writes, or a variant of it with settings added: the closing line "Check
/// results in:" must name the directory that holds that file.
struct ClosingLine {
    std::string example;
    std::string settings;             ///< Added to the example's own.
    std::string written;              ///< A pattern, as for `Workbench::Find`; empty: nothing.
    std::string where = "examples/";  ///< The directory of the configuration that runs.
};

const ClosingLine kClosingLines[] = {
    {"accrml.conf", "", ""},
    {"accrqel.conf", "", ""},
    {"analysedb.conf", "", "data/datasets/tictactoe.db.analysis.txt"},
    {"classdistances.conf", "", "xps/tictactoe-all-20d_1_1_classdistance.txt"},
    {"compress.conf", "", "xps/compress/tictactoe-all-1d-pop-*/report-*.csv"},
    {"compressD.conf", "", "bin/dbencodedsize.txt"},
    {"compress_ng.conf", "", "xps/compress_ng/tictactoe-all-1d-zoruZA-*/report-*.csv"},
    {"convertdb.conf", "", "data/datasets/tictactoe*binned*.db"},
    {"convertisc-chunks.conf", "", "xps/tictactoe-lines-1d.isc-c1.isc-tmp"},
    {"convertisc.conf", "", "xps/tictactoe-rows-1d.isc"},
    {"convertisc.conf", "outIscPath = ../data/", "data/tictactoe-rows-1d.isc"},
    {"createdepdb.conf", "", "data/datasets/tictactoe-dep.db"},
    {"damnml.conf", "", "xps/tictactoe-dmg.mldata"},
    {"damnqel.conf", "", "xps/tictactoe-dmg.names"},
    {"dealer.conf", "", ""},
    {"getcodelens.conf", "", "data/datasets/codelens_tictactoe_tictactoe.txt"},
    // An empty dsDir is the directory that the program works in, that of the configuration.
    {"getcodelens.conf", "dsDir =", "data/datasets/codelens_tictactoe_tictactoe.txt",
     "data/datasets/"},
    {"getlastct-dep.conf", "", "data/datasets/tictactoe-dep.ct"},
    {"getlastct.conf", "", "data/datasets/tictactoe.ct"},
    {"gimmethedistance.conf", "", "data/datasets/dissimilarity.txt"},
    {"histogram.conf", "", "xps/histogram/tictactoe.supp_histogram-all-10d.txt"},
    {"histogram.conf", "whereHistogram = store",
     "data/datasets/tictactoe.supp_histogram-all-10d.txt"},
    {"innerdbdists.conf", "",
     "examples/runs/tictactoe-all-50d-pop-20250101120000/idbd-*/synopsis*"},
    {"innerdbdiststofull.conf", "",
     "examples/runs/tictactoe-all-50d-pop-20250101120000nidbdf-*/synopsis*"},
    {"isc2bisc.conf", "", "data/candidates/tictactoe-rows-1d.bisc"},
    {"mergechunks.conf", "", "data/candidates/tictactoe-lines-1d.isc"},
    {"mine.conf", "", "xps/mine/tictactoe-closed-20d.isc"},
    {"minedwisk.conf", "", ""},
    {"minefis.conf", "", ""},
    {"minemfis.conf", "", ""},
    {"miss.conf", "", "xps/tictactoe2*/estOutfile.txt"},
    {"recommend.conf", "", ""},
    {"robust.conf", "", "xps/robust/csr-noct-tictactoe-all-40d-pop.txt"},
    {"sample.conf", "", "xps/sample/tictactoe_sample_96.db"},
    {"split.conf", "", "xps/split/tictactoe_0.db"},
    {"swaprnd.conf", "", "xps/swprnd/tictactoe_n1.0_s1.db"},
    {"swprnd.conf", "", "xps/swprnd/swprnd-3x-100s-tictactoe-all-50d-*.csv"},
    {"testshizzle.conf", "", ""},
    {"verudoze.conf", "", "xps/verudoze/tictactoe-all-10d-verudoze-*/report.txt"},
    {"wilbo.conf", "", "xps/wilbo/tictactoe-all-200d-patterns.txt"},
};

/// The directory that the last closing line names, relative to the top of the installation.
std::filesystem::path NamedDirectory(const Outcome& outcome, const std::string& where) {
    constexpr std::string_view kLabel = " * Check results in:\t";
    const size_t start = outcome.out.rfind(kLabel) + kLabel.size();
    const std::filesystem::path named =
        outcome.out.substr(start, outcome.out.find('\n', start) - start);
    // A relative path is read from the directory that the program works in.
    return named.is_absolute() ? named : where / named;
}

class ClosingLineTest : public testing::TestWithParam<ClosingLine> {};

TEST_P(ClosingLineTest, NamesTheDirectoryThatHoldsWhatTheRunWrote) {
    const ClosingLine& line = GetParam();
    ExampleBench bench;
    const std::string path = line.where + "run-" + line.example;
    bench.Write(path, bench.Read("examples/" + line.example) + "\n" + line.settings + "\n");
    bench.RunPrerequisites(path);
    if (!line.written.empty()) {
        ASSERT_THAT(bench.Find(line.written), testing::IsEmpty());
    }

    const Outcome outcome = bench.RunExample(path);
    const std::filesystem::path named = NamedDirectory(outcome, line.where);
    const std::filesystem::path top = bench.Path();
    if (line.written.empty()) {
        EXPECT_TRUE(std::filesystem::is_directory(top / named)) << named << "\n" << outcome;
        return;
    }
    const std::string file = bench.FindOne(line.written);
    EXPECT_TRUE(std::filesystem::equivalent(top / named, (top / file).parent_path()))
        << named << " does not hold " << file << "\n"
        << outcome;
}

void PrintTo(const ClosingLine& line, std::ostream* stream) {
    *stream << line.where << line.example << " with '" << line.settings << "'";
}

std::string ClosingLineName(const testing::TestParamInfo<ClosingLine>& info) {
    std::string name = info.param.example + info.param.settings;
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ClosingLineTest, testing::ValuesIn(kClosingLines),
                         ClosingLineName);

TEST(ClosingLines, AreCheckedForEveryExample) {
    for (const std::string& name : ListDirectory(SourcePath("examples/"), "*\\.conf")) {
        EXPECT_TRUE(std::ranges::any_of(kClosingLines, [&](const ClosingLine& line) {
            return line.example == name;
        })) << name;
    }
}

}  // namespace
}  // namespace kav::test
