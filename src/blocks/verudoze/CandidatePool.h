#pragma once

#include <unordered_set>

#include "blocks/verudoze/DNCandidate.h"
#include "blocks/verudoze/JointModel.h"
#include "blocks/verudoze/JointSettings.h"

namespace kav {

/// The candidates that wait for their test, made from pairs of records of a borrowed model. An item
/// set gets one chance: whatever the table, an id that was met once never comes up again.
class CandidatePool {
public:
    CandidatePool(const JointModel& model, const JointSettings& settings)
        : mModel(model), mSettings(settings) {}

    /// Adds new candidates and sorts the pool. `last` is the verdict of the latest test.
    void GenerateCandidates(const Verdict& last);
    /// Takes effect on the order with the next generation.
    void ReEstimateGainsOfCandidates(const DNCandidate& accepted);
    /// Rejects the candidates built on any record with this id. Call it before deleting one.
    void RemoveCandidateFromPool(const std::string& recordId);

    bool IsEmpty() const { return mCandidates.empty(); }
    /// Hands over the most promising one; of equals, the latest. `Accept` or `Reject` follows.
    DNCandidate LoadNextCandidate();
    void Accept(const std::string& id);
    void Reject(const std::string& id);

    /// The pairs whose usage was estimated.
    uint64_t GetNumExamined() const { return mNumExamined; }
    size_t GetNumAccepted() const { return mAccepted.size(); }
    size_t GetNumRejected() const { return mRejected.size(); }

private:
    using Records = std::span<const IsRecord* const>;

    void GenerateCandidatesBasedOnUsage();
    void GenerateCandidatesBasedOnGain(const Verdict& last);
    void PairAllOf(uint32_t table);
    void PairLastOf(uint32_t table);
    void PairWith(const IsRecord& first, uint32_t firstTable, Records others, uint32_t othersTable);

    /// These two are true when the pair has become the pool's last candidate.
    bool GenerateCandidateBasedOnUsage(DNCandidate pair);
    bool GenerateCandidateBasedOnGain(DNCandidate pair);
    /// Empty for equal sets, and for a union that is longer than any row.
    std::string CreateMergedId(const ItemSet& a, const ItemSet& b) const;

    bool RejectedBefore(const std::string& id) const { return mRejected.contains(id); }
    bool AccceptedBefore(const std::string& id) const { return mAccepted.contains(id); }
    bool AlreadyGenerated(const std::string& id) const { return mGenerated.contains(id); }

    void ReEstimateGainsOfAllCandidates();
    void ReEstimateGainsOfChangedCandidates(const ItemSet& accepted);

    const JointModel& mModel;
    const JointSettings& mSettings;
    std::vector<DNCandidate> mCandidates;        ///< Ascending by promise.
    std::unordered_set<std::string> mGenerated;  ///< In the pool, or under test.
    std::unordered_set<std::string> mAccepted;
    std::unordered_set<std::string> mRejected;
    uint32_t mNumGenerations = 0;
    uint64_t mNumExamined = 0;
    uint64_t mFirstUnpairedSerial = 0;  ///< Any two records below it have been paired.
};

}  // namespace kav
