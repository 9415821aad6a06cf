#pragma once

#include <span>
#include <vector>

#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// One code per item, by the items' counts alone, to price item sets without a database. An item of
/// count 0 costs nothing.
class StandardCodeTable {
public:
    explicit StandardCodeTable(size_t alphabetLength)
        : StandardCodeTable(std::vector<uint32_t>(alphabetLength)) {}
    explicit StandardCodeTable(std::vector<uint32_t> itemCounts);
    explicit StandardCodeTable(const Database& db);

    /// An item beyond the alphabet is a failure.
    double GetCodeLength(Item item) const;
    double GetCodeLength(std::span<const Item> items) const;
    double GetCodeLength(const ItemSet& set) const { return GetCodeLength(set.GetValues()); }

    void UpdateCodeLengths();
    /// Counts every item once more.
    void AddLaplace();
    /// Takes back one `AddLaplace`, if there was one.
    void RemoveLaplace();

private:
    std::vector<double> codeLengths;
    std::vector<uint32_t> counts;
    uint32_t laplaceCount = 0;
};

}  // namespace kav
