#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>

namespace kav {

class CandidateCTGain;

/// The pair candidates of one element, by the id of the other element.
using PartnerMap = std::unordered_map<uint32_t, CandidateCTGain*>;

/// The union of two elements as a candidate, with what is expected of it.
struct PairEstimate {
    uint32_t idI;  ///< The element that stood first in the index.
    uint32_t idJ;
    double estGain;        ///< What orders the candidates: an estimated usage, or a gain in bits.
    uint32_t newCountSum;  ///< The table's usage total once the union has taken `estUsage`.
    uint32_t estUsage;
    uint32_t idxI;  ///< The elements' positions in the index when last seen, for breaking ties.
    uint32_t idxJ;
    double ownGain = 0;   ///< The part of an estimated gain that no other code affects.
    double realGain = 0;  ///< After a rejection: the old size minus the new one.
};

/// Whether `a` is tested before `b`.
struct GreaterComparer {
    bool operator()(const PairEstimate& a, const PairEstimate& b) const {
        return std::tie(b.estGain, a.idxI, a.idxJ) < std::tie(a.estGain, b.idxI, b.idxJ);
    }
};

/// An estimate that can be found from its elements. While it lives it is listed in the partner maps
/// of both (`UsageClass::AddTopCandidateI` and `AddTopCandidateJ`), so it stays where it is made.
class CandidateCTGain : public PairEstimate {
public:
    CandidateCTGain(uint32_t idI, uint32_t idJ, double estGain, uint32_t newCountSum,
                    uint32_t estUsage, uint32_t idxI, uint32_t idxJ)
        : PairEstimate{idI, idJ, estGain, newCountSum, estUsage, idxI, idxJ} {}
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

private:
    std::shared_ptr<PartnerMap> partnersI;
    std::shared_ptr<PartnerMap> partnersJ;
};

}  // namespace kav
