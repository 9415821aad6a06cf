#pragma once

#include <optional>

#include "blocks/verudoze/CandidatePool.h"
#include "blocks/verudoze/JointModel.h"
#include "blocks/verudoze/JointSettings.h"
#include "blocks/verudoze/VeruDozeAlgo.h"

namespace kav {

class FileWriter;

/// The joint compressor. From singletons alone it grows a `JointModel` by merging pairs of its
/// sets, and keeps each union where it saves at least a bit: for all classes, or for some.
class VeruDoze : public VeruDozeAlgo {
public:
    VeruDoze(CodeTableList tables, const Config& config);

    void Run() override;
    /// After the run.
    const JointModel& GetModel() const { return *mModel; }

private:
    // --- The run

    void InitializeSingleCTs();
    void RunStrategy();
    void RunRegenerateCandidatesPostAcceptanceStrategy();
    void RunRegenerateCandidatesAfterTestingAllStrategy();
    void GenerateCandidates() { mPool->GenerateCandidates(mVerdict); }
    void NoteDownCompressionEndTime();
    double CalcCompressionTime() const { return mEndWallTime - mStartWallTime; }

    // --- One candidate

    /// Decides on the pool's best candidate, and prunes; true when it was accepted.
    bool TestNextCandidate();
    void AcceptCandidate();
    void RejectCandidate();
    void UpdateCandidateStats();
    void UpdateBookKeepingStuff() { mCandidate.reset(); }
    void WriteProgressToScreen() const;

    // --- Pruning. A pass is true when it deleted a set that was still in use.

    void PostPrune();
    bool PruneSpecificCT(uint32_t split) { return PruneTable(split); }
    bool PruneCommonCT() { return PruneTable(mModel->GetCommonIndex()); }
    bool PruneTable(uint32_t table);
    bool DeleteUnlessMissed(uint32_t table, size_t position);
    static bool IsZero(uint32_t value) { return value == 0; }

    // --- Results

    void WriteReports();
    void WriteCTsToDisk();
    void WriteTable(FileWriter& file, uint32_t table) const;
    void WriteCandidateStatsToDisk() const;
    void WriteReportToDisk();

    const JointSettings mSettings;
    std::optional<JointModel> mModel;
    std::optional<CandidatePool> mPool;

    std::optional<DNCandidate> mCandidate;  ///< The one under test. Pruning may take its records.
    Verdict mVerdict;                       ///< Of the latest test.
    std::vector<CandidateStats> mCandidateStats;

    double mStartTotalSize = 0;
    double mCurTotalSize = 0;
    double mEndWallTime = 0;
};

}  // namespace kav
