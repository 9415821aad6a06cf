// The run: generating candidates and testing them until none is left.

#include "blocks/verudoze/VeruDoze.h"

#include <omp.h>

#include "zaro/Zaro.h"

namespace kav {

// mSettings is read once from the configuration here and is const, so later changes to the
// configuration do not reach the run.
VeruDoze::VeruDoze(CodeTableList tables, const Config& config)
    : VeruDozeAlgo(std::move(tables), config), mSettings(JointSettings::Read(config)) {}

void VeruDoze::Run() {
    InitializeSingleCTs();
    RunStrategy();
    WriteReports();
}

// The order matters: the pool is built on the model, and the model on the database and the tables,
// so each must exist before the next. Both sizes start at the total for singletons alone;
// mStartTotalSize then stays as the base of the report's ratio.
void VeruDoze::InitializeSingleCTs() {
    mDb->EnableFastDBOccurences();
    mModel.emplace(*mDb, mCodeTables, mSettings.minSupport);
    mPool.emplace(*mModel, mSettings);
    mStartTotalSize = mCurTotalSize = mModel->GetTotalSize();
}

void VeruDoze::RunStrategy() {
    mStartWallTime = omp_get_wtime();
    mSettings.runStrategy == VeruDozeRunStrategy::PostAcceptance
        ? RunRegenerateCandidatesPostAcceptanceStrategy()
        : RunRegenerateCandidatesAfterTestingAllStrategy();
    NoteDownCompressionEndTime();
}

// Each acceptance refreshes the pool at once: the waiting candidates are estimated again in view
// of the accepted one, and then new ones are generated. The statistics must be taken before
// UpdateBookKeepingStuff, which empties mCandidate.
void VeruDoze::RunRegenerateCandidatesPostAcceptanceStrategy() {
    GenerateCandidates();
    while (!mPool->IsEmpty()) {
        if (TestNextCandidate()) {
            mPool->ReEstimateGainsOfCandidates(*mCandidate);
            GenerateCandidates();
        }
        UpdateCandidateStats();
        UpdateBookKeepingStuff();
    }
}

// One round empties the whole pool before new candidates are generated. A single acceptance is
// enough for another round, and a round without one ends the run.
void VeruDoze::RunRegenerateCandidatesAfterTestingAllStrategy() {
    for (bool hasAccepted = true; hasAccepted;) {
        hasAccepted = false;
        GenerateCandidates();
        while (!mPool->IsEmpty()) {
            hasAccepted |= TestNextCandidate();
            UpdateBookKeepingStuff();
        }
    }
}

void VeruDoze::NoteDownCompressionEndTime() {
    mEndWallTime = omp_get_wtime();
    Print(RunEnd().timeLine, CalcCompressionTime());
}

// The candidate is first added to the tables tentatively, and the verdict compares the sizes with
// and without it. The changes are then committed where the verdict accepts them and rolled back
// elsewhere, so nothing is pending when pruning starts.
bool VeruDoze::TestNextCandidate() {
    mCandidate = mPool->LoadNextCandidate();
    const uint32_t table = mCandidate->GetTable();
    mModel->AddCandidateToAllCTs(*mCandidate->merged, table);
    mVerdict = CheckGainInEachCTs(mModel->GetSizes(), mModel->GetTentativeSizes(), table);
    mModel->CommitAcceptedChanges(mVerdict);
    mModel->RollbackRejectedChanges(mVerdict, table);

    if (!mVerdict.IsAccepted()) {
        RejectCandidate();
        return false;
    }
    AcceptCandidate();
    // Printed before pruning, so the size on screen lacks what PostPrune may still save.
    WriteProgressToScreen();
    if (mPruneStrategy == PruneStrategy::PostAccept) PostPrune();
    return true;
}

void VeruDoze::AcceptCandidate() {
    mPool->Accept(mCandidate->GetDNID());
    // The exchange stores the new total and returns the old one: from 1000 to 990 bits the gain is
    // 10. Savings from later pruning are not part of it.
    const double before = std::exchange(mCurTotalSize, mModel->GetTotalSize());
    mCandidate->actualGain = before - mCurTotalSize;
}

void VeruDoze::RejectCandidate() {
    mPool->Reject(mCandidate->GetDNID());
    // The total has not moved, so the gain on record is the best one that the verdict found.
    mCandidate->actualGain = mVerdict.bestGain;
}

void VeruDoze::UpdateCandidateStats() {
    mCandidateStats.push_back({.estimatedGain = mCandidate->estimatedGain,
                               .actualGain = mCandidate->actualGain,
                               .totalSize = mCurTotalSize,
                               .estimatedUsage = mCandidate->estimatedUsage,
                               .accepted = mVerdict.IsAccepted(),
                               .id = mCandidate->GetDNID()});
}

void VeruDoze::WriteProgressToScreen() const {
    constexpr size_t kWidth = 80;
    if (Zaro::sOutputLevel == 0) return;
    ProgressLine::PrintPassing(
        Format(" * Progress:\t\t%d, %.00fb (%.01fb) (%fs)", mPool->GetNumAccepted(), mCurTotalSize,
               mCandidate->actualGain, GetElapsedWallTime()),
        kWidth);
}

}  // namespace kav
