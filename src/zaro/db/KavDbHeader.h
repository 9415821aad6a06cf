#pragma once

#include <optional>
#include <vector>

#include "zaro/itemstructs/ItemTranslator.h"

namespace kav {

class LineReader;

/// What a native database file says before its rows. None of its figures has been checked yet.
struct KavDbHeader {
    /// Leaves the reader at the first row.
    static KavDbHeader Read(LineReader& reader);

    /// From version 1.5 on, header lines have tags and rows begin with their length.
    bool IsTagged() const { return minorVersion >= 5; }

    int minorVersion = 0;
    uint32_t numRows = 0;
    uint32_t numTransactions = 0;  ///< Only when tagged.
    uint64_t numItems = 0;
    uint32_t alphabetSize = 0;
    double stdDbSize = 0;
    uint32_t minSupport = 0;  ///< Only when not tagged.
    uint32_t maxSetLength = 0;
    bool hasBinSizes = false;
    bool hasClassLabels = false;
    bool hasTransactionIds = false;

    Alphabet alphabet;
    std::optional<ItemTranslator> translator;
    std::vector<std::vector<Item>> columns;
    std::vector<Item> classes;
};

}  // namespace kav
