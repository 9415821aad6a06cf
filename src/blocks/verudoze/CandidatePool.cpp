// Keeping the candidates: handing them out, renewing their estimates and dropping them.

#include "blocks/verudoze/CandidatePool.h"

#include "blocks/verudoze/Estimates.h"

namespace kav {

DNCandidate CandidatePool::LoadNextCandidate() {
    // The pool must not be empty. The id stays in mGenerated while the candidate is under test,
    // which keeps the same set from being generated again.
    DNCandidate candidate = std::move(mCandidates.back());
    mCandidates.pop_back();
    return candidate;
}

void CandidatePool::Accept(const std::string& id) {
    mGenerated.erase(id);
    mAccepted.insert(id);
}

void CandidatePool::Reject(const std::string& id) {
    mGenerated.erase(id);
    mRejected.insert(id);
}

// Candidates hold pointers to their records and the ids are read through them, so the records must
// still exist here. Erasing keeps the order of the rest.
void CandidatePool::RemoveCandidateFromPool(const std::string& recordId) {
    std::erase_if(mCandidates, [&](const DNCandidate& candidate) {
        const bool goes = candidate.first->id == recordId || candidate.second->id == recordId;
        if (goes) Reject(candidate.GetDNID());
        return goes;
    });
}

void CandidatePool::ReEstimateGainsOfCandidates(const DNCandidate& accepted) {
    mSettings.reEstimateAll ? ReEstimateGainsOfAllCandidates()
                            : ReEstimateGainsOfChangedCandidates(*accepted.merged);
}

void CandidatePool::ReEstimateGainsOfAllCandidates() {
    for (DNCandidate& candidate : mCandidates) EstimateGain(mModel, candidate);
}

// After 2, 3 is accepted, a candidate 3, 7 is estimated anew, while 5, 7 shares no item and keeps
// its old gain.
void CandidatePool::ReEstimateGainsOfChangedCandidates(const ItemSet& accepted) {
    for (DNCandidate& candidate : mCandidates) {
        if (candidate.merged->Intersects(accepted)) EstimateGain(mModel, candidate);
    }
}

}  // namespace kav
