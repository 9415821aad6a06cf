#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tasks/recovery/DamagedDatabase.h"

namespace kav {

/// How far the supports of some item sets have moved: per distance, the number of sets.
class SupportDeviations {
public:
    void Add(uint32_t deviation) { ++mNumSets[deviation]; }

    uint64_t CountAll() const;
    uint64_t CountBelow(uint64_t limit) const;

    /// The share of the sets that have moved by `limit` or more; nothing when there are no sets.
    std::optional<double> ShareFrom(uint64_t limit) const;

private:
    std::map<uint32_t, uint64_t> mNumSets;
};

/// The sets of the named collection of a whole, intact database: the stored ones, or else mined
/// into a text file in the working directory.
ItemSetList ProvideReferenceSets(const std::string& iscName, const Database& db);

/// For data that the name does not stand for, such as a fold. Nothing is looked up or left behind.
/// `key` is the setting that gave the name.
ItemSetList MineReferenceSets(const std::string& iscName, const Database& db,
                              std::string_view key = "iscname");

/// Puts the estimates into a copy of the damaged rows, and holds the support that each set then has
/// against the one it carries.
SupportDeviations CalculateEpsDeltaAccuracy(const DamagedDatabase& damaged,
                                            std::span<const ItemSetPtr> sets,
                                            const RowValues& estimates);

}  // namespace kav
