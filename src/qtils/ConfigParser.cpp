// The syntax of configuration files.

#include <algorithm>
#include <istream>
#include <vector>

#include "qtils/Config.h"
#include "qtils/Format.h"
#include "qtils/LineReader.h"

namespace kav {
namespace {

constexpr size_t kNowhere = std::string::npos;

// Some editors begin a text file with one, and it would become part of the first key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
    Parser(Config& config, std::vector<std::string> lines) : mConfig(config) {
        if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) {
            lines.front().erase(0, kByteOrderMark.size());
        }
        for (const std::string& line : lines) {
            if (mInBlockComment && !IsBlank(line)) mCommentHidesText = true;
            mLines.push_back(WithoutComments(line));
        }
    }

    /// False when the end marker stopped it.
    bool Parse() {
        while (mNext < mLines.size()) {
            const std::string& line = mLines[mNext++].text;
            if (HasEndMarker(line)) return false;
            const size_t split = line.find(mConfig.delimiter);
            if (split == kNowhere) continue;
            mConfig.Store(line.substr(0, split),
                          line.substr(split + mConfig.delimiter.size()) + TakeContinuation());
        }
        return true;
    }

    /// Reading goes on when a block comment is never closed, but whoever forgot the "*/" loses
    /// every setting below it, so it must not pass unseen.
    void WarnOfUnclosedComment(const std::string& fileName) const {
        if (!mInBlockComment || !mCommentHidesText) return;
        const size_t hidden = mLines.size() - 1 - mCommentLine;
        const std::string lines = hidden == 1 ? "line" : Format("%lu lines", hidden);
        const std::string where = Format("%s, line %lu", fileName, mCommentLine + 1);
        Print(
            " ** WARNING : %s: the comment '/*' is never closed, and hides the %s after it, to "
            "the end of the file. **\n",
            where, lines);
        PrintErrorText(
            Format("kavorvex: %s: '/*' is never closed and hides the %s after it\n", where, lines));
    }

private:
    struct Line {
        std::string text;  // What is left once the comments are gone.
        bool hadComment;
    };

    bool HasEndMarker(const std::string& line) const {
        return !mConfig.endMarker.empty() && line.find(mConfig.endMarker) != kNowhere;
    }

    /// Removes the comments from left to right: "#" hides a "/*" after it, and inside a block
    /// comment only its "*/" counts, which may come lines later.
    Line WithoutComments(const std::string& line) {
        Line result{{}, mInBlockComment};
        for (size_t from = 0; from < line.size();) {
            if (mInBlockComment) {
                const size_t close = line.find("*/", from);
                if (close == kNowhere) break;
                mInBlockComment = false;
                from = close + 2;
                continue;
            }
            const size_t comment = line.find(mConfig.comment, from);
            const size_t open = line.find("/*", from);
            result.text += line.substr(from, std::min(comment, open) - from);
            if (comment == kNowhere && open == kNowhere) break;
            result.hadComment = true;
            if (comment <= open) break;
            mInBlockComment = true;
            mCommentLine = mLines.size();
            mCommentHidesText = false;
            from = open + 2;
        }
        return result;
    }

    /// A value goes on until a blank line, another setting or the end marker. A line that is only
    /// comment is passed over.
    std::string TakeContinuation() {
        std::string text;
        for (; mNext < mLines.size(); ++mNext) {
            const auto& [line, hadComment] = mLines[mNext];
            if (IsBlank(line)) {
                if (hadComment) continue;
                break;
            }
            if (line.find(mConfig.delimiter) != kNowhere || HasEndMarker(line)) break;
            text += '\n' + line;
        }
        return text;
    }

    Config& mConfig;
    std::vector<Line> mLines;
    size_t mNext = 0;
    bool mInBlockComment = false;
    size_t mCommentLine = 0;         ///< Where the block comment last opened, counted from 0.
    bool mCommentHidesText = false;  ///< Whether a line after that one holds anything.
};

void Config::ReadFile(const std::string& fileName) {
    Parser parser(*this, ReadLines(fileName));
    if (parser.Parse()) parser.WarnOfUnclosedComment(fileName);
}

std::istream& operator>>(std::istream& in, Config& config) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();  // As a file is read, whatever its line ends.
        lines.push_back(line);
    }
    Config::Parser(config, lines).Parse();
    return in;
}

}  // namespace kav
