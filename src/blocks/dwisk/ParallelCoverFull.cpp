// The optimistic parallel loop over the cover-full table: a copy per test, and a restart of the
// later candidates after every acceptance.

#include "blocks/dwisk/ParallelCoverFull.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

#include "blocks/dwisk/HeldOutput.h"

namespace kav {

// Tests candidates on several threads, each on its own copy of the table, yet decides as if they
// came one by one. A worker loops between Visit, which hands out a candidate under the lock, and a
// test outside it. An acceptance goes through Publish, which replaces the shared table, marks
// workers on later candidates stale and moves the hand-out back to just after the accepted one.
// Candidates and rendered report points are therefore kept until no busy worker has an earlier or
// equal candidate.
class ParallelCoverFull::Run {
public:
    Run(ParallelCoverFull& algo, uint64_t candidateOffset, uint32_t startSupport)
        : mAlgo(algo),
          mNext(candidateOffset),
          mBufferStart(candidateOffset),
          mSchedule(algo.MakeReportSchedule(startSupport)),
          mWorkers(static_cast<size_t>(std::max(omp_get_max_threads(), 1))) {
        mAlgo.mCT->SetCTLogFile(nullptr);  // Copies have no log.
    }

    void Execute() {
#pragma omp parallel num_threads(static_cast <int>(mWorkers.size()))
        // OpenMP may grant fewer threads than asked for; the workers left over never become busy
        // and so hold nothing back.
        RunWorker(mWorkers[omp_get_thread_num()]);

        // An exception may not leave an OpenMP region, so RunWorker stores the first one and it is
        // thrown again here, after all threads have joined.
        if (mFailure) std::rethrow_exception(mFailure);
        // The largest 64-bit value lies past every candidate, so this writes all that is still
        // held.
        Release(~uint64_t{0});
        mAlgo.mRecheckCount = mRechecks;
    }

private:
    struct Worker {
        // Shared, under the lock.
        bool isBusy = false;
        bool isStale = false;
        uint64_t candidate = 0;
        std::optional<ReportSchedule> schedule;  ///< Past the candidate's report points.

        // The worker's own.
        std::unique_ptr<CodeTable> table;
        uint64_t version = 0;
        ItemSetPtr set;
        std::vector<ReportPoint> due;
    };

    void RunWorker(Worker& worker) {
        try {
            for (bool hasWork = Visit(worker, false); hasWork && !mStop;) {
                const uint64_t index = worker.candidate;
                // Rendered before the test, so the points show the table as it is without this
                // candidate.
                std::vector<RenderedPoint> points =
                    mAlgo.RenderReportPoints(*worker.table, worker.due, index);
                const uint32_t support = worker.set->support;
                const uint32_t length = worker.set->GetLength();
                const bool accepted =
                    length >= 2 && mAlgo.TestCandidate(*worker.table, std::move(worker.set), index,
                                                       kWorkerNegativeSize);
                {
                    const std::lock_guard lock(mMutex);
                    // A stale result rests on a table that an earlier acceptance has replaced. Its
                    // points and its verdict are both dropped, as the candidate is handed out
                    // again.
                    if (!worker.isStale) {
                        mTriedUpTo = std::max(mTriedUpTo, index + 1);
                        if (accepted) Publish(worker, support, length);
                        mHeld.Add(index, std::move(points));
                    }
                }
                hasWork = Visit(worker, true);
            }
        } catch (...) {
            const std::lock_guard lock(mMutex);
            if (!mFailure) mFailure = std::current_exception();
            mStop = true;
        }
        worker.table.reset();
    }

    // Needs the lock and a worker that is not stale. With 10, 11 and 12 under test, accepting 11
    // makes 12 stale and sets the next candidate to 12. If 10 is accepted afterwards, its table
    // replaces that of 11, and work resumes at 11.
    void Publish(Worker& worker, uint32_t support, uint32_t length) {
        mAlgo.mCT = worker.table->Clone();
        worker.version = ++mVersion;
        for (Worker& other : mWorkers) {
            if (other.isBusy && other.candidate > worker.candidate) other.isStale = true;
        }
        mNext = worker.candidate + 1;
        // Going back to the worker's copy undoes the report points that later candidates took from
        // the schedule.
        mSchedule = *worker.schedule;
        mSchedule.NoteAcceptance(support, length);
        mHeld.DropAfter(worker.candidate);
    }

    /// Takes the next candidate; false when there is none.
    bool Visit(Worker& worker, bool hasTested) {
        const std::lock_guard lock(mMutex);
        // Cleared before the release below, so that the worker's finished candidate no longer
        // holds anything back.
        worker.isBusy = false;
        if (hasTested) ReleaseUnneeded();
        if (mNext >= mAlgo.mNumCandidates) return false;
        const uint64_t index = mNext++;
        worker.isBusy = true;
        worker.isStale = false;
        worker.candidate = index;
        // The test consumes its set, so the worker gets a clone and the buffer keeps one to hand
        // out again.
        worker.set = CandidateAt(index)->Clone();
        worker.due.clear();
        if (mAlgo.mWriteProgressToDisk && mSchedule.IsDue(index, worker.set->support)) {
            worker.due = mSchedule.TakePoints(index, worker.set->support);
        }
        worker.schedule = mSchedule;
        mAlgo.ProgressToScreen(index, mAlgo.mNumCandidates);
        // A rejected test leaves the copy in use. A stale worker may have accepted on its copy,
        // but the version has moved on since, so that copy is replaced here.
        if (!worker.table || worker.version != mVersion) {
            worker.table = mAlgo.mCT->Clone();
            worker.version = mVersion;
        }
        return true;
    }

    ItemSetPtr CandidateAt(uint64_t index) {
        // With a start of 10 and three sets held, 12 is found at position 2, while 13 is read from
        // the collection. Reading works only one past the end, which holds because the hand-out
        // moves forward by single steps.
        if (index < mBufferStart + mBuffer.size()) {
            if (index < mTriedUpTo) ++mRechecks;
            return mBuffer[index - mBufferStart];
        }
        mBuffer.push_back(mAlgo.NextCandidate(index));
        return mBuffer.back();
    }

    /// Drops the candidates that no acceptance can hand out again, and writes what it cannot take
    /// back.
    void ReleaseUnneeded() {
        // Accepting a candidate moves the hand-out to the one after it, never further back. With
        // 12 and 14 busy and 15 next, everything before 12 is final.
        uint64_t lowest = mNext;
        for (const Worker& worker : mWorkers) {
            if (worker.isBusy) lowest = std::min(lowest, worker.candidate);
        }
        for (; mBufferStart < lowest && !mBuffer.empty(); ++mBufferStart) mBuffer.pop_front();
        Release(lowest);
    }

    void Release(uint64_t before) {
        mHeld.ReleaseBefore(before, [&](const HeldOutput::Piece& piece) {
            for (const auto& point : piece.points) mAlgo.WriteReportPoint(point);
        });
    }

    ParallelCoverFull& mAlgo;
    std::mutex mMutex;
    // Atomic because the worker loop reads it without the lock.
    std::atomic<bool> mStop = false;
    std::exception_ptr mFailure;

    uint64_t mNext;
    uint64_t mVersion = 0;
    std::deque<ItemSetPtr> mBuffer;  ///< Copies of the candidates that may be handed out again.
    uint64_t mBufferStart;
    uint64_t mRechecks = 0;
    uint64_t mTriedUpTo = 0;
    ReportSchedule mSchedule;
    std::vector<Worker> mWorkers;
    HeldOutput mHeld;
};

std::unique_ptr<CodeTable> ParallelCoverFull::DoeJeDing(uint64_t candidateOffset,
                                                        uint32_t startSupport) {
    StartRun();
    Run(*this, candidateOffset, startSupport).Execute();
    return FinishParallelRun(" * Parallel:\t%d candidates had to be rechecked.\t\t\n",
                             mRecheckCount);
}

}  // namespace kav
