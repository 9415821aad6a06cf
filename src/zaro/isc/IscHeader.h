#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zaro/isc/IscTypes.h"
#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

class LineReader;

/// The facts about a collection, as the header of its file records them.
struct IscHeader {
    uint64_t numSets = 0;
    std::optional<uint32_t> minSupport;
    std::optional<uint32_t> maxSetLength;
    bool hasSeparateRowCounts = false;
    IscOrderType order = IscOrderType::Unspecified;
    std::string patternType = "huh";
    std::string dbName = "unknown";
    ItemSetType dataType = ItemSetType::None;

    // All ones stands for "not known", and so does a minimum support of 0.
    void SetMinSupport(uint32_t support);
    void SetMaxSetLength(uint32_t length);

    /// The "mi:" line of the text and the binary file, up to and including the database name.
    std::string ToLine() const;

    /// Reads that line, with the data type if it names one. Nothing when the numbers are missing;
    /// a field that is there but empty or unreadable, where it must hold a value, is a failure,
    /// and so is one that is not known or out of its place.
    static std::optional<IscHeader> FromLine(std::string_view line, const LineReader& reader);
};

}  // namespace kav
