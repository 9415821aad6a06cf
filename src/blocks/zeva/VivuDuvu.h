#pragma once

#include <vector>

#include "blocks/zeva/UnionCompressor.h"

namespace kav {

/// The scored-candidate compressor. It keeps every untested union in one queue, lowest score first
/// and of equal ones the oldest; an accepted set adds its unions with every code. It always writes
/// its log.
class VivuDuvu final : public UnionCompressor {
public:
    /// What `scoreItemSet` names.
    enum class Score {
        Exact,    ///< The total size with the candidate.
        Support,  ///< The number of transactions that lack it.
        None,     ///< Always 0.
    };

    VivuDuvu(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config);

    std::string GetShortName() const override;

private:
    struct Scored {
        ItemSetPtr set;
        uint64_t number;  ///< In order of making.
        double score = 0;
    };

    /// Whether `a` is tested after `b`.
    static bool compareCandidates(const Scored& a, const Scored& b);

    RunEnd Search() override;
    /// Null when the run is over.
    ItemSetPtr AcceptNext();
    void UpdateCandidates(const ItemSet& accepted);
    void AddCandidate(const ItemSet& first, const ItemSet& second);
    void RebuildQueue();
    double ScoreItemSet(const ItemSetPtr& candidate);
    void Log(std::string_view verdict, const ItemSet& candidate);

    std::string mScoreWord;
    Score mScore;
    ItemSetList mSingletons;
    std::vector<Scored> mCandidatesScores;  ///< A heap under `compareCandidates`.
    uint64_t mNumMade = 0;
};

}  // namespace kav
