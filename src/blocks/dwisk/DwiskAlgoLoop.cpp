// The classic candidate loop, and the steps of it that the other compressors share.

#include <omp.h>

#include "blocks/dwisk/DwiskAlgo.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

void PrintStats(std::string_view label, const CoverStats& stats) {
    Print(" * %s:\t\t(%da,%du,%lu,%.0f,%.0f,%.0f)\n", label, stats.alphItemsUsed, stats.numSetsUsed,
          stats.usgCountSum, stats.encDbSize, stats.encCTSize, stats.size);
}

}  // namespace

std::unique_ptr<CodeTable> DwiskAlgo::DoeJeDing(uint64_t candidateOffset, uint32_t startSupport) {
    StartRun();
    ReportSchedule schedule = MakeReportSchedule(startSupport);
    for (uint64_t index = candidateOffset; index < mNumCandidates; ++index) {
        ProgressToScreen(index, mNumCandidates);
        ItemSetPtr candidate = NextCandidate(index);
        const uint32_t support = candidate->support;
        const uint32_t length = candidate->GetLength();
        if (mWriteProgressToDisk && schedule.IsDue(index, support)) {
            for (const RenderedPoint& point :
                 RenderReportPoints(*mCT, schedule.TakePoints(index, support), index)) {
                WriteReportPoint(point);
            }
        }
        if (length >= 2 && TestCandidate(*mCT, std::move(candidate), index)) {
            schedule.NoteAcceptance(support, length);
        }
    }
    SanitizeIfAsked();
    return FinishRun(EndOfCollection());
}

void DwiskAlgo::StartRun() {
    mStartWallTime = omp_get_wtime();
    mNumCandidates = mIsc->GetNumItemSets();
    if (mWriteReportFile) OpenReportFile(/*writeHeader=*/true);
    if (mWriteCTLogFile) OpenCTLogFile();
    mProgress = {};
    PrintStats("Start", mCT->GetCurStats());
}

std::unique_ptr<CodeTable> DwiskAlgo::FinishRun(const RunEnd& end) {
    Print(end.timeLine, GetElapsedWallTime());
    PrintStats("Result", mCT->GetCurStats());
    if (mWriteProgressToDisk) ProgressToDisk(*mCT, end.support, 0, end.count, ReportType::All);
    CloseCTLogFile();
    CloseReportFile();
    if (end.callEndOfDwisk) mCT->EndOfDwisk();
    return std::move(mCT);
}

std::unique_ptr<CodeTable> DwiskAlgo::FinishParallelRun(std::string_view rechecksLine,
                                                        uint64_t rechecks) {
    SanitizeIfAsked();
    Print(rechecksLine, rechecks);
    RunEnd end = EndOfCollection();
    end.timeLine = " * Time:\t\tCompressing the database took %f seconds.\n";
    end.callEndOfDwisk = false;
    return FinishRun(end);
}

DwiskAlgo::RunEnd DwiskAlgo::EndOfCollection() const {
    return {.support = mIsc->GetMinSupport(), .count = mNumCandidates};
}

double DwiskAlgo::GetElapsedWallTime() const { return omp_get_wtime() - mStartWallTime; }

ItemSetPtr DwiskAlgo::NextCandidate(uint64_t index) const {
    ItemSetPtr candidate = mIsc->GetNextItemSet();
    if (mNeedsDBOccs) mDb->DetermineOccurrences(*candidate);
    candidate->candidateId = index;
    return candidate;
}

bool DwiskAlgo::TestCandidate(CodeTable& table, ItemSetPtr candidate, uint64_t id,
                              std::string_view negativeSize) const {
    const ItemSet& pending = *candidate;
    AddAndCover(table, std::move(candidate), id, negativeSize);
    return mPruneStrategy == PruneStrategy::PreAccept ? DecideAfterPruning(table, pending)
                                                      : Decide(table);
}

void DwiskAlgo::AddAndCover(CodeTable& table, ItemSetPtr candidate, uint64_t id,
                            std::string_view negativeSize) {
    candidate->usageCount = 0;
    table.Add(std::move(candidate), id);
    Cover(table, negativeSize);
}

void DwiskAlgo::Cover(CodeTable& table, std::string_view negativeSize) {
    table.CoverDB(table.GetCurStats());
    if (table.GetCurStats().encDbSize < 0) throw Failure(std::string(negativeSize));
}

bool DwiskAlgo::Decide(CodeTable& table) const {
    if (!HasShrunk(table)) {
        table.RollbackAdd();
        return false;
    }
    Accept(table);
    return true;
}

ItemSetList DwiskAlgo::Accept(CodeTable& table) const {
    table.CommitAdd(mWriteCTLogFile);
    return mPruneStrategy == PruneStrategy::PostAccept ? PrunePostAccept(table) : ItemSetList();
}

bool DwiskAlgo::DecideAfterPruning(CodeTable& table, const ItemSet& candidate) const {
    PrunePreAccept(table, candidate);
    if (!HasShrunk(table)) {
        table.RollbackAllDels();
        table.RollbackAdd();
        return false;
    }
    table.CommitAdd(mWriteCTLogFile);
    table.CommitAllDels(mWriteCTLogFile);
    return true;
}

}  // namespace kav
