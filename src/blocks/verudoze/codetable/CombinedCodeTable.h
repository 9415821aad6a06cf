#pragma once

#include "blocks/verudoze/codetable/PrequentialCode.h"
#include "blocks/zeva/codetable/CCCPUCodeTable.h"
#include "zaro/db/Database.h"

namespace kav {

/// Covers one class split, which has no bin counts, with the common item sets and the split's own
/// together, and measures it with the prequential code.
template <ItemSetType T>
class CombinedCodeTable : public CCCPUCodeTable<T> {
public:
    using CCCPUCodeTable<T>::CalcEncodedDbSize;
    /// With the pending change, which must have been covered unless it moves no row.
    double CalcEncodedDbSize() override {
        PrequentialSum sum;
        sum.Add(this->alphabetCounts);
        sum.Add(this->usageCounts);
        sum.Add({&this->changedUsage, 1});
        return sum.GetSize(GetNumItemSets());
    }

    /// All rows that hold the item, and not just those that use its code.
    const RowList& GetAlphabetUsage(Item item) const override {
        return this->db->GetOccurrenceList(item);
    }
    uint32_t GetOldAlphabetCount(Item item) const override {
        return this->GetPrevAlphabetCount(item);
    }
    /// Without the pending change.
    uint64_t GetSumUsageCounts() const override { return this->prevStats.usgCountSum; }
    /// The number of codes: elements and singletons.
    uint32_t GetNumItemSets() const override {
        return this->numSets + static_cast<uint32_t>(this->alphabetCounts.size());
    }
};

}  // namespace kav
