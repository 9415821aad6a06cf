// The syntax of configuration files.

#include <istream>
#include <utility>
#include <vector>

#include "qtils/Config.h"
#include "qtils/LineReader.h"

namespace kav {
namespace {

constexpr size_t kNowhere = std::string::npos;

bool IsBlank(std::string_view text) { return StringUtils::Trim(text).empty(); }

std::vector<std::string> ReadLines(const std::string& fileName) {
    try {
        LineReader reader(fileName, fileName);
        std::vector<std::string> lines;
        while (const auto line = reader.NextLine()) lines.emplace_back(*line);
        return lines;
    } catch (const Failure& failure) {
        throw Config::file_not_found(fileName, failure.GetContext());
    }
}

}  // namespace

/// Stores the settings that the lines of one file make.
class Config::Parser {
public:
    Parser(Config& config, std::vector<std::string> lines)
        : mConfig(config), mLines(std::move(lines)) {}

    void Parse() {
        while (mNext < mLines.size()) {
            const std::string line = WithoutBlockComment(WithoutComment(mLines[mNext++]));
            if (HasEndMarker(line)) return;
            const size_t split = line.find(mConfig.delimiter);
            if (split == kNowhere) continue;
            mConfig.Store(line.substr(0, split),
                          line.substr(split + mConfig.delimiter.size()) + TakeContinuation());
        }
    }

private:
    bool HasEndMarker(const std::string& line) const {
        return !mConfig.endMarker.empty() && line.find(mConfig.endMarker) != kNowhere;
    }

    std::string WithoutComment(const std::string& line) const {
        return line.substr(0, line.find(mConfig.comment));
    }

    std::string WithoutBlockComment(const std::string& line) {
        const size_t open = mInBlockComment ? 0 : line.find("/*");
        if (open == kNowhere) return line;
        const size_t close = line.find("*/");
        mInBlockComment = close == kNowhere;
        return line.substr(0, open) + (mInBlockComment ? "" : line.substr(close + 2));
    }

    /// A value goes on until a blank line, another setting or the end marker.
    std::string TakeContinuation() {
        std::string text;
        for (; mNext < mLines.size() && !IsBlank(mLines[mNext]); ++mNext) {
            const std::string line = WithoutComment(mLines[mNext]);
            if (line.find(mConfig.delimiter) != kNowhere || HasEndMarker(line)) break;
            if (!IsBlank(line)) text += '\n';
            text += line;
        }
        return text;
    }

    Config& mConfig;
    std::vector<std::string> mLines;
    size_t mNext = 0;
    bool mInBlockComment = false;
};

void Config::ReadFile(const std::string& fileName) { Parser(*this, ReadLines(fileName)).Parse(); }

std::istream& operator>>(std::istream& in, Config& config) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();  // As a file is read, whatever its line ends.
        lines.push_back(line);
    }
    Config::Parser(config, std::move(lines)).Parse();
    return in;
}

}  // namespace kav
