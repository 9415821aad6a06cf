#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace kav {

class CandidateCTGain;

/// The pair candidates of one element, by the id of the other element.
using PartnerMap = std::unordered_map<uint32_t, CandidateCTGain*>;

/// The union of two elements as a candidate. While it lives it is listed in the partner maps of
/// both (`UsageClass::AddTopCandidateI` and `AddTopCandidateJ`), so it stays where it is made.
class CandidateCTGain {
public:
    CandidateCTGain(uint32_t idI, uint32_t idJ, double estGain, uint32_t newCountSum,
                    uint32_t estUsage, uint32_t idxI, uint32_t idxJ)
        : newCountSum(newCountSum),
          estUsage(estUsage),
          idI(idI),
          idJ(idJ),
          idxI(idxI),
          idxJ(idxJ),
          estGain(estGain) {}
    ~CandidateCTGain() { RemoveIterators(); }
    CandidateCTGain(const CandidateCTGain&) = delete;
    CandidateCTGain& operator=(const CandidateCTGain&) = delete;

    void AddIteratorI(std::shared_ptr<PartnerMap> partners) { partnersI = std::move(partners); }
    void AddIteratorJ(std::shared_ptr<PartnerMap> partners) { partnersJ = std::move(partners); }

    /// Takes the candidate off both elements' lists.
    void RemoveIterators() {
        if (partnersI) partnersI->erase(idJ);
        if (partnersJ) partnersJ->erase(idI);
    }

    uint32_t newCountSum;  ///< The table's usage total once the union has taken `estUsage`.
    uint32_t estUsage;
    double realGain = 0;  ///< After a rejection: the old size minus the new one.
    uint32_t idI;         ///< The element that stood first in the index.
    uint32_t idJ;
    uint32_t idxI;  ///< The elements' positions in the index when last seen, for breaking ties.
    uint32_t idxJ;
    double estGain;  ///< What orders the candidates: an estimated usage, or a gain in bits.

private:
    std::shared_ptr<PartnerMap> partnersI;
    std::shared_ptr<PartnerMap> partnersJ;
};

}  // namespace kav
