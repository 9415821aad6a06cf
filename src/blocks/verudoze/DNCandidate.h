#pragma once

#include <algorithm>
#include <string>

#include "blocks/verudoze/Records.h"

namespace kav {

/// The union of two records, which it borrows. At least one is common (singletons count as such),
/// or else both are of the same split.
struct DNCandidate {
    /// A split's own table when either record is from one; otherwise the common table.
    uint32_t GetTable() const { return std::min(firstTable, secondTable); }
    const std::string& GetDNID() const { return merged->GetDNID(); }

    void MergeRecords(std::string id) {
        merged = first->GetItemSet(firstTable).Union(second->GetItemSet(secondTable));
        merged->SetDNID(std::move(id));
    }

    const IsRecord* first;
    const IsRecord* second;
    uint32_t firstTable;
    uint32_t secondTable;

    uint32_t estimatedUsage = 0;
    double estimatedGain = 0;
    /// The drop of the total once accepted; else the most that it saves in any one table.
    double actualGain = 0;
    ItemSetPtr merged;
};

inline bool CompareEstGain(const DNCandidate& a, const DNCandidate& b) {
    return a.estimatedGain < b.estimatedGain;
}

inline bool CompareEstUsgCount(const DNCandidate& a, const DNCandidate& b) {
    return a.estimatedUsage < b.estimatedUsage;
}

/// What became of one tested candidate.
struct CandidateStats {
    double estimatedGain;
    double actualGain;
    double totalSize;  ///< After the test and the pruning that followed.
    uint32_t estimatedUsage;
    bool accepted;
    std::string id;
};

}  // namespace kav
