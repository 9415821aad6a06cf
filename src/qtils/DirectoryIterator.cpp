#include "qtils/DirectoryIterator.h"

#include <dirent.h>
#include <regex.h>

#include <algorithm>
#include <memory>

#include "qtils/Failure.h"
#include "qtils/FileHandle.h"
#include "qtils/FileUtils.h"

namespace kav {
namespace {

class NamePattern {
public:
    explicit NamePattern(const std::string& pattern) {
        std::string expression = "^";
        for (const char c : pattern) expression += c == '*' ? ".*" : std::string(1, c);
        expression += '$';
        if (regcomp(&mCompiled, expression.c_str(), REG_NOSUB) != 0) {
            throw Failure("directory_iterator :: failed compiling regular expresion", pattern);
        }
    }
    ~NamePattern() { regfree(&mCompiled); }
    NamePattern(const NamePattern&) = delete;
    NamePattern& operator=(const NamePattern&) = delete;

    bool Matches(const char* name) const { return regexec(&mCompiled, name, 0, nullptr, 0) == 0; }

private:
    regex_t mCompiled{};
};

struct DirectoryCloser {
    void operator()(DIR* stream) const { closedir(stream); }
};

}  // namespace

std::vector<std::string> ListDirectory(const std::string& dir, const std::string& pattern) {
    const NamePattern namePattern(pattern);
    const std::string path = FileUtils::WithSeparator(dir);
    if (!FileUtils::DirectoryExists(path)) {
        throw Failure("directory_iterator :: path does not exist", path);
    }
    const std::unique_ptr<DIR, DirectoryCloser> stream(opendir(path.c_str()));
    if (!stream) {
        throw Failure("directory_iterator :: unable to open the directory (" + path + ")",
                      DescribeFileError(path));
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(stream.get())) {
        if (namePattern.Matches(entry->d_name)) names.emplace_back(entry->d_name);
    }
    std::ranges::sort(names);
    return names;
}

directory_iterator::directory_iterator(const std::string& dir, const std::string& pattern)
    : mDirectory(FileUtils::WithSeparator(dir)), mNames(ListDirectory(dir, pattern)) {}

}  // namespace kav
