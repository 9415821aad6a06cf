/*
 * Keeps the untested unions in a heap and tests them from the lowest score up. Search fills it
 * with the pairs of frequent singletons; after that, AcceptNext takes candidates out until one
 * shrinks the table, and UpdateCandidates adds the unions with the accepted set. Scores may depend
 * on the table, so RebuildQueue computes them all anew after each acceptance.
 */
#include "blocks/zeva/VivuDuvu.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "qtils/Config.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr Word<VivuDuvu::Score> kScores[] = {
    {"exact", VivuDuvu::Score::Exact},
    {"support_db", VivuDuvu::Score::Support},
    {"support_cs", VivuDuvu::Score::None},
};

}  // namespace

VivuDuvu::VivuDuvu(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : UnionCompressor(std::move(table), policy, config),
      mScoreWord(config.Read<std::string>("scoreItemSet", "exact")),
      mScore(RequireWord(kScores, mScoreWord, "scoreItemSet", "Unknown scoreItemSet: ")) {
    mWriteLogFile = true;
}

std::string VivuDuvu::GetShortName() const {
    // The word ends up in the name of the run directory.
    std::string word = mScoreWord;
    std::ranges::replace(word, '/', '_');
    return word + "-" + ZevaZizi::GetShortName();
}

bool VivuDuvu::compareCandidates(const Scored& a, const Scored& b) {
    // The standard heap puts the greatest element in front, so the comparison is turned round to
    // bring out the lowest. Of {5.0, number 3} and {5.0, number 8}, number 3 is taken first.
    return std::tie(a.score, a.number) > std::tie(b.score, b.number);
}

DwiskAlgo::RunEnd VivuDuvu::Search() {
    mSingletons = MakeOccurringSingletons();
    // A union occurs at most as often as each of its parts, so a rare item cannot lead to a
    // frequent one.
    std::erase_if(mSingletons, [this](const ItemSetPtr& set) { return set->support < mMinSup; });
    for (size_t i = 0; i < mSingletons.size(); ++i) {
        for (size_t j = i + 1; j < mSingletons.size(); ++j) {
            AddCandidate(*mSingletons[i], *mSingletons[j]);
        }
    }
    RebuildQueue();
    ReportStart();
    while (const ItemSetPtr accepted = AcceptNext()) {
        UpdateCandidates(*accepted);
        Log("Accepted", *accepted);
        ReportIteration(mLastAccepted, mCandidatesScores.size());
    }
    return {.support = mIsc->GetMinSupport(), .count = mCandidatesScores.size()};
}

ItemSetPtr VivuDuvu::AcceptNext() {
    while (!mCandidatesScores.empty()) {
        std::ranges::pop_heap(mCandidatesScores, compareCandidates);
        const Scored best = std::move(mCandidatesScores.back());
        mCandidatesScores.pop_back();
        mLogFile.Print("Candidate: %s\n\n", Describe(*best.set));
        // An exact score is the size that the table would get, and the table has not changed since
        // scoring. If the lowest does not pay, no other does, and the run can end. The other
        // scores say nothing about size, so there the search goes on.
        if (mScore == Score::Exact && !IsSmaller(best.score, GetSize())) {
            Log("Rejected", *best.set);
            break;
        }
        AddAndCover(*mCT, best.set, best.set->candidateId);
        if (HasShrunk(*mCT)) {
            // AddCandidate threw the rows away to save memory, but later unions with this set are
            // made from them.
            if (!mNeedsDBOccs) mDb->DetermineOccurrences(*best.set);
            AcceptAndNote(*best.set);
            return best.set;
        }
        // Logged before the rollback, so the line shows the size and usage with the candidate
        // still in the table.
        Log("Rejected", *best.set);
        mCT->RollbackAdd();
    }
    return nullptr;
}

void VivuDuvu::UpdateCandidates(const ItemSet& accepted) {
    for (const ItemSetPtr& element : mCT->GetItemSetList()) AddCandidate(*element, accepted);
    for (const ItemSetPtr& singleton : mSingletons) AddCandidate(*singleton, accepted);
    RebuildQueue();
}

void VivuDuvu::AddCandidate(const ItemSet& first, const ItemSet& second) {
    if (ItemSetPtr candidate = MakeCandidate(first, second)) {
        // The queue may grow very long, and the rows are most of a candidate.
        if (!mNeedsDBOccs) candidate->SetDBOccurrence({});
        mCandidatesScores.push_back({std::move(candidate), mNumMade++});
    }
}

void VivuDuvu::RebuildQueue() {
    double lowest = std::numeric_limits<double>::max();
    for (Scored& candidate : mCandidatesScores) {
        candidate.score = ScoreItemSet(candidate.set);
        lowest = std::min(lowest, candidate.score);
    }
    // Rounding must not choose among the best.
    for (Scored& candidate : mCandidatesScores) {
        // Scores that IsSmaller cannot tell from the lowest become equal to it, so that the making
        // number decides among them. This needs the final lowest, hence the second loop.
        if (!IsSmaller(lowest, candidate.score)) candidate.score = lowest;
    }
    std::ranges::make_heap(mCandidatesScores, compareCandidates);
}

double VivuDuvu::ScoreItemSet(const ItemSetPtr& candidate) {
    if (mScore == Score::Exact) {
        return SizeWith(candidate, "ScoreItemSet - dbSize < 0. Dat is niet goed.");
    }
    // Frequent sets come first: of 100 transactions, a support of 30 scores 70 and a support of 60
    // scores 40. With 0 for all, the queue runs in order of making.
    return mScore == Score::Support ? mDb->GetNumTransactions() - candidate->support : 0;
}

void VivuDuvu::Log(std::string_view verdict, const ItemSet& candidate) {
    mLogFile.Print("%s: %s [%.2f, %d]\n\n", verdict, Describe(candidate), GetSize(),
                   mCandidatesScores.size());
}

}  // namespace kav
