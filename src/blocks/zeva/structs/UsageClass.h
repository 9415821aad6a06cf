#pragma once

#include <memory>

#include "blocks/zeva/structs/CandidateCTGain.h"
#include "zaro/itemstructs/ItemSet.h"

namespace kav {

/// An element as the index knows it: its set, a snapshot of its usage, and the pair candidates in
/// which it takes part. It holds a reference to the set; copies share one list of candidates.
class UsageClass {
public:
    UsageClass() = default;
    explicit UsageClass(const ItemSetPtr& set) : UsageClass(set, set->usageCount) {}
    UsageClass(ItemSetPtr set, uint32_t usage) : usageCount(usage), itemSet(std::move(set)) {}

    uint32_t GetUsageCount() const { return usageCount; }
    void SetUsageCount(uint32_t usage) { usageCount = usage; }
    void UpdateUsageCount() { usageCount = itemSet->usageCount; }
    bool UsageChanged() const { return usageCount != itemSet->usageCount; }
    bool UsageDropped() const { return usageCount > itemSet->usageCount; }

    ItemSet* GetItemSet() const { return itemSet.get(); }
    void SetItemSet(ItemSetPtr set) { itemSet = std::move(set); }
    uint32_t GetID() const { return itemSet->id; }
    const RowList& GetUsages() const { return itemSet->GetUsages(); }
    double GetStandardLength() const { return itemSet->stdLength; }

    /// Whether there already is a candidate with this partner; it then takes the given positions.
    bool HeuristicAvailable(uint32_t partnerId, uint32_t idxI, uint32_t idxJ) {
        const auto found = topCandidates->find(partnerId);
        if (found == topCandidates->end()) return false;
        found->second->idxI = idxI;
        found->second->idxJ = idxJ;
        return true;
    }

    /// Lists a candidate of which this is the first element, or the second.
    void AddTopCandidateI(uint32_t partnerId, CandidateCTGain& candidate) {
        topCandidates->emplace(partnerId, &candidate);
        candidate.AddIteratorI(topCandidates);
    }
    void AddTopCandidateJ(uint32_t partnerId, CandidateCTGain& candidate) {
        topCandidates->emplace(partnerId, &candidate);
        candidate.AddIteratorJ(topCandidates);
    }

private:
    uint32_t usageCount = 0;
    ItemSetPtr itemSet;
    std::shared_ptr<PartnerMap> topCandidates = std::make_shared<PartnerMap>();
};

}  // namespace kav
