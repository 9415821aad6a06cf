/*
 * Runs pass after pass over a collection of candidates and holds the three kinds of pass.
 * DoeJeDing places the collection with StartPass, then lets the variant's RunPass draw candidates
 * through NextToTest until one returns false. The reading position and the skipped ids belong to
 * the base, so a variant only decides what to accept and when its pass ends.
 */
#include "blocks/zeva/MultiPassSearch.h"

#include <algorithm>

#include "zaro/isc/ItemSetCollection.h"

namespace kav {

std::unique_ptr<CodeTable> MultiPassSearch::DoeJeDing(uint64_t candidateOffset, uint32_t) {
    StartRun();
    ReportStart();
    for (uint64_t numPasses = 1;; ++numPasses) {
        StartPass(candidateOffset);
        if (!RunPass()) break;
        ReportPass(numPasses);
    }
    SanitizeIfAsked();
    return FinishRun(EndOfCollection());
}

void MultiPassSearch::StartPass(uint64_t candidateOffset) {
    mIsc->Rewind();
    // The cap makes an offset beyond the end an empty pass: with 10 candidates and offset 12,
    // mNextIndex is 10 and NextToTest returns null at once.
    mNextIndex = std::min(candidateOffset, mNumCandidates);
    for (uint64_t index = 0; index < mNextIndex; ++index) mIsc->GetNextItemSet();
}

ItemSetPtr MultiPassSearch::NextToTest() {
    while (mNextIndex < mNumCandidates) {
        ItemSetPtr candidate = NextCandidate(mNextIndex++);
        if (candidate->GetLength() >= 2 && !mSkipped.contains(candidate->candidateId)) {
            return candidate;
        }
    }
    return nullptr;
}

bool MultiPassSearch::AcceptIfBetter(const ItemSetPtr& candidate) {
    AddAndCover(*mCT, candidate, candidate->candidateId);
    if (!HasShrunk(*mCT)) {
        mCT->RollbackAdd();
        return false;
    }
    AcceptAndNote(*candidate);
    if (mHashPolicy != HashPolicyType::None) mSkipped.insert(candidate->candidateId);
    return true;
}

bool Dwask::RunPass() {
    // Starting from the present size means that a candidate must beat the table without it, or
    // best.set stays null.
    BestCandidate best{.size = GetSize()};
    while (const ItemSetPtr candidate = NextToTest()) best.Offer(candidate, SizeWith(candidate));
    return best.set && AcceptIfBetter(best.set);
}

bool Dwosk::RunPass() {
    const double sizeBefore = GetSize();
    while (const ItemSetPtr candidate = NextToTest()) {
        if (AcceptIfBetter(candidate) && mReportOnAccept) {
            ProgressToDisk(*mCT, mLastAccepted.support, mLastAccepted.length, ++mNumAccepted,
                           mReportAccStyle);
        }
    }
    SanitizeIfAsked();
    return IsSmaller(GetSize(), sizeBefore);
}

void Dwosk::ReportPass(uint64_t pass) {
    if (!mReportOnAccept) ReportIteration({}, pass);
}

bool Dwusk::RunPass() {
    while (const ItemSetPtr candidate = NextToTest()) {
        // Leaving here makes DoeJeDing call StartPass, which goes back to the first candidate.
        if (AcceptIfBetter(candidate)) return true;
    }
    return false;
}

}  // namespace kav
