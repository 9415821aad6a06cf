/*
 * Searches greedily by testing the union of every two codes and adding the one that gives the
 * smallest table. Search calls FindBestUnion until it returns null; TestUnion measures each pair
 * and passes the result to a shared BestCandidate. Each test is rolled back, so all pairs of an
 * iteration are measured against the same table.
 */
#include "blocks/zeva/Zeva.h"

#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

uint32_t UnionLength(const ItemSet& first, const ItemSet& second) {
    // Shared items count once: {1, 2, 3} and {3, 4} give 3 + 1 = 4.
    return first.GetLength() + second.Remainder(first)->GetLength();
}

}  // namespace

Zeva::Zeva(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : UnionCompressor(std::move(table), policy, config) {
    mWriteLogFile = true;
}

DwiskAlgo::RunEnd Zeva::Search() {
    ReportStart();
    const ItemSetList singletons = MakeOccurringSingletons();
    while (const ItemSetPtr best = FindBestUnion(singletons)) {
        // The test was undone, so the winner is added again. It needs no new size check, as Offer
        // took it only for being smaller.
        AddAndCover(*mCT, best, best->candidateId, kNegativeDataSize);
        AcceptAndNote(*best);
        mLogFile.Print("Accepted: %s [%.2f]\n\n", Describe(*best), GetSize());
        ReportIteration(mLastAccepted, mNumPairs);
    }
    return {.support = mIsc->GetMinSupport(), .count = mNumPairs};
}

ItemSetPtr Zeva::FindBestUnion(const ItemSetList& singletons) {
    ItemSetList codes = mCT->GetItemSetList();
    codes.insert(codes.end(), singletons.begin(), singletons.end());
    BestCandidate best{.size = GetSize()};
    mNumPairs = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        for (size_t j = i + 1; j < codes.size(); ++j) TestUnion(*codes[i], *codes[j], best);
    }
    return best.set;
}

void Zeva::TestUnion(const ItemSet& first, const ItemSet& second, BestCandidate& best) {
    const uint32_t longestRow = mDb->GetMaxSetLength();
    // A cheap sum comes first, and the exact length is worked out only if that exceeds the longest
    // row. No transaction can hold a longer union.
    const bool mayBeTooLong = first.GetLength() + second.GetLength() > longestRow;
    if (mayBeTooLong && UnionLength(first, second) > longestRow) return;
    ++mNumPairs;
    const ItemSetPtr candidate = MakeCandidate(first, second);
    if (!candidate) return;
    const double size = SizeWith(candidate, kNegativeDataSize);
    // Offer overwrites best.size, and the log needs the value that the candidate was compared
    // with.
    const double bestSize = best.size;
    const int isBest = best.Offer(candidate, size) ? 1 : 0;
    mLogFile.Print("Candidate: %s\n%.2f < %.2f ? %d\n", Describe(*candidate), size, bestSize,
                   isBest);
}

}  // namespace kav
