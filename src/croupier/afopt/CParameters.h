#pragma once

#include <cstdint>
#include <string>

namespace kav::Afopt {

enum class PatternType { All = 0, Closed = 1 };

/// The settings of one run of the engine.
struct CParameters {
    std::string dataFileName;
    uint32_t minSupport = 1;  ///< Absolute, and at least 1.
    PatternType patternType = PatternType::All;
    std::string resultFileName;  ///< Of the pattern file, if there is one.

    // The ring that holds the newest part of the closed-pattern tree, in bytes.
    size_t bufferSize = size_t{256} << 20;
    size_t pageSize = size_t{1} << 20;
    size_t pageCount = 0;

    std::string GetPatternTypeStr() const {
        return patternType == PatternType::All ? "all" : "cls";
    }
    void SetResultName(std::string name) { resultFileName = std::move(name); }

    /// Doubles the page size until the largest node fits, and fills the ring with whole pages.
    void SetBufParameters(size_t largestNodeSize) {
        while (pageSize < largestNodeSize) pageSize *= 2;
        pageCount = (bufferSize - 1) / pageSize + 1;
        bufferSize = pageCount * pageSize;
    }
};

}  // namespace kav::Afopt
