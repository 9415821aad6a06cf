/*
 * Parses the answers of outside tools into distributions and network nodes, and fails on the first
 * malformed line. One reader passes through a file from top to bottom, so lines are matched to
 * entries or columns purely by their order. Numbers are checked as they are read, and lines left
 * over at the end only cause a warning.
 */
#include "tasks/miss/AnswerFiles.h"

#include <algorithm>
#include <cmath>

#include "qtils/Format.h"
#include "qtils/LineScanner.h"
#include "qtils/logger/Logger.h"

namespace kav {
namespace {

// The widths of a network line's separators.
constexpr size_t kBetweenNumbers = 1;
constexpr size_t kBeforeDistribution = 2;
// In "2 0 3  ((1 7) 0.9 0.1) ((1 8)" four characters precede the 1 of either combination: two
// spaces and two brackets the first time, then ") ((". Two, ") ", precede the 0.9.
constexpr size_t kBeforeCombination = 4;

double ReadProbability(LineScanner& line, const LineReader& reader) {
    const auto probability = line.ExpectNumber<double>("a probability");
    // NaN and infinity need the first test, as NaN would pass the second.
    if (!std::isfinite(probability) || probability < 0) {
        throw reader.Error(Format("%g is not a probability.", probability));
    }
    return probability;
}

Distribution ReadProbabilityLine(LineReader& reader, size_t numValues) {
    LineScanner line(reader.RequireLine("The probability file has too few lines."), reader);
    Distribution distribution;
    // Reads at least `numValues` numbers, then on to the end of the line, so surplus ones must be
    // valid too. With `numValues` 2, "0.2 0.3 0.5" is read whole and cut to 0.2 and 0.3.
    while (distribution.size() < numValues || !line.AtEnd()) {
        distribution.push_back(ReadProbability(line, reader));
    }
    distribution.resize(numValues);
    return distribution;
}

/// A file that is too long may well be the answer to another export.
void WarnOfUnusedLines(LineReader& reader) {
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        if (LineScanner(*line, reader).AtEnd()) continue;
        // Returns at the first such line, so a file causes one warning at most.
        return Logger::LogWarning(reader.GetPath() + " has more lines than the data call for");
    }
}

/// Parses the next line of a network file.
class NodeParser {
public:
    // Construction already takes a line from the reader, so each column needs a parser of its own,
    // made in column order.
    NodeParser(LineReader& reader, const Columns& columns)
        : mReader(reader),
          mColumns(columns),
          mLine(reader.RequireLine("The network file has too few lines."), reader) {}

    NetworkNode Parse(const Column& column) {
        NetworkNode node;
        node.parents = ReadParents();
        // Two parents with 2 and 3 values call for 6 combinations. Without parents the empty
        // product is 1, which gives the single distribution of an independent column.
        const uint64_t numCombinations = CountCombinations(node.parents);
        while (node.combinations.size() < numCombinations) {
            // The braces guarantee evaluation from left to right. Both calls advance the same
            // scanner, so the parent values must be read before the probabilities.
            node.combinations.push_back(
                {ReadParentValues(node.parents.size()), ReadDistribution(column)});
        }
        return node;
    }

private:
    std::vector<size_t> ReadParents() {
        const auto numParents = mLine.ExpectNumber<size_t>("the number of parent columns");
        std::vector<size_t> parents;
        while (parents.size() < numParents) {
            mLine.Skip(kBetweenNumbers);
            const auto parent = mLine.ExpectNumber<size_t>("a parent column");
            // The range check lets `CountCombinations` index the columns unchecked. Refusing
            // repeats also bounds the list by the number of columns, however large the announced
            // count is.
            if (parent >= mColumns.size() || std::ranges::count(parents, parent) > 0) {
                throw mReader.Error(Format("Parent column %d is unknown or repeated.", parent));
            }
            parents.push_back(parent);
        }
        return parents;
    }

    /// It stops at more than any line can hold, so that the product cannot wrap.
    uint64_t CountCombinations(std::span<const size_t> parents) const {
        // Forty parents of 2 values each reach this limit at the 32nd and stay there.
        constexpr uint64_t kMost = uint64_t{1} << 32;
        uint64_t count = 1;
        for (const size_t parent : parents)
            count = std::min(count * mColumns[parent].size(), kMost);
        return count;
    }

    std::vector<Item> ReadParentValues(size_t numParents) {
        std::vector<Item> values;
        while (values.size() < numParents) {
            mLine.Skip(values.empty() ? kBeforeCombination : kBetweenNumbers);
            const auto value = mLine.ExpectNumber<Item>("a parent value");
            const auto holdsValue = [&](const Column& column) {
                // The binary search relies on the values of a column being ascending.
                return std::ranges::binary_search(column, value);
            };
            if (std::ranges::none_of(mColumns, holdsValue)) {
                throw mReader.Error(Format("%d is not a value of any column.", value));
            }
            values.push_back(value);
        }
        return values;
    }

    Distribution ReadDistribution(const Column& column) {
        Distribution distribution;
        // The column's size decides how many numbers are read, so the distribution lines up with
        // its values by index.
        while (distribution.size() < column.size()) {
            mLine.Skip(distribution.empty() ? kBeforeDistribution : kBetweenNumbers);
            distribution.push_back(ReadProbability(mLine, mReader));
        }
        return distribution;
    }

    const LineReader& mReader;
    const Columns& mColumns;
    LineScanner mLine;
};

}  // namespace

std::vector<Distribution> ReadProbabilityFile(const std::string& path,
                                              std::span<const size_t> numValues) {
    LineReader reader(path, "probs file not present");
    std::vector<Distribution> lines;
    for (const size_t count : numValues) lines.push_back(ReadProbabilityLine(reader, count));
    // Has to come last, as it consumes the rest of the file.
    WarnOfUnusedLines(reader);
    return lines;
}

Network ReadNetworkFile(const std::string& path, const Columns& columns) {
    LineReader reader(path, "network file not present");
    Network network;
    for (const Column& column : columns) {
        network.push_back(NodeParser(reader, columns).Parse(column));
    }
    WarnOfUnusedLines(reader);
    return network;
}

}  // namespace kav
