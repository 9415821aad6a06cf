/*
 * Gives a test its own directory and reads, writes and lists files there by relative name.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace kav::test {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file fails the test but still yields an empty string, so the caller runs on.
    EXPECT_TRUE(file.is_open()) << "cannot read " << path;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TempDir::TempDir() : mDirectory(testing::TempDir()) {}

std::string TempDir::Write(const std::string& name, std::string_view content) const {
    fs::create_directories(fs::path(Path(name)).parent_path());
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
}

std::vector<std::string> TempDir::List() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Path())) {
        // The directory path ends in "/", so cutting its length leaves a relative name.
        if (!entry.is_directory()) names.push_back(entry.path().string().substr(Path().size()));
    }
    // Directory iteration has no fixed order.
    std::ranges::sort(names);
    return names;
}

}  // namespace kav::test
