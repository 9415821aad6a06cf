// The parallel candidate loop. Work is handed out along one line of sequence numbers; each
// decision that changes the table moves that line back to just after itself, so that everything
// handed out later is done again on top of it.

#include "blocks/dwisk/ParallelCoverPartial.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

#include "blocks/dwisk/HeldOutput.h"

namespace kav {
namespace {

/// What the shared position hands out next.
enum class Phase {
    Candidates,
    PruneChecks,   ///< The elements of a post-accept prune list, one by one.
    PruneListDue,  ///< The prune list must first be made, or brought up to date.
};

/// What a worker is doing.
enum class Task { None, Candidates, PruneCheck, CommitAdd, CommitDel, Replay, Finished };

enum class Change { Add, Del };

/// A decision to replay on another table, or to take back on one's own.
struct Message {
    Change kind;
    uint64_t seq;
    ItemSetPtr set;
};

/// A place on the line of work. The shared one says what comes next; a worker's says where its
/// work stands.
struct Position {
    Phase phase;
    uint64_t seq;
    uint64_t candidate;
    std::shared_ptr<const ItemSetList> pruneList;  ///< Replaced, never changed, once handed out.
    size_t prunePos;
    ReportSchedule schedule;  ///< As it is before `candidate`.

    void NextPruneCheck() {
        if (++prunePos < pruneList->size()) return;
        phase = Phase::Candidates;
        pruneList = nullptr;
    }
};

/// One candidate of a worker's run.
struct Trial {
    ItemSetPtr set;
    std::vector<ReportPoint> due;  ///< The report points that fall on it.
    ReportSchedule schedule;       ///< Past those points.
    std::vector<RenderedPoint> points;
};

/// A candidate that no row uses costs less than a visit to the shared state, so a worker takes a
/// run of them at once. The more it takes, the more work an acceptance before them throws away:
/// after a decision the runs start short, and they grow while nothing changes the table.
constexpr uint64_t kShortestRun = 4;
constexpr uint64_t kLongestRun = 1024;

/// The collection is read ahead, in chunks, outside the shared state.
constexpr size_t kReadChunk = 256;
constexpr size_t kReadAhead = 8 * 1024;

}  // namespace

/// Reads the candidates in collection order, ahead of their use, so that the reading is mostly
/// done by a worker that holds no other lock.
class ParallelCoverPartial::Reader {
public:
    Reader(const ParallelCoverPartial& algo, uint64_t first) : mAlgo(algo), mNextIndex(first) {}

    /// Reads a chunk unless enough are waiting or another worker is reading.
    void ReadAhead() {
        if (mNumReady.load(std::memory_order_relaxed) >= kReadAhead) return;
        const std::unique_lock reading(mReading, std::try_to_lock);
        if (reading) ReadChunk(kReadChunk);
    }

    /// The next candidate in collection order.
    ItemSetPtr Take() {
        if (ItemSetPtr ready = TakeReady()) return ready;
        const std::lock_guard reading(mReading);
        if (ItemSetPtr ready = TakeReady()) return ready;
        ReadChunk(1);
        return TakeReady();
    }

private:
    void ReadChunk(size_t count) {
        ItemSetList chunk;
        for (; chunk.size() < count && mNextIndex < mAlgo.mNumCandidates; ++mNextIndex) {
            chunk.push_back(mAlgo.NextCandidate(mNextIndex));
        }
        const std::lock_guard lock(mReadyLock);
        for (ItemSetPtr& set : chunk) mReady.push_back(std::move(set));
        mNumReady.store(mReady.size(), std::memory_order_relaxed);
    }

    ItemSetPtr TakeReady() {
        const std::lock_guard lock(mReadyLock);
        if (mReady.empty()) return nullptr;
        ItemSetPtr set = std::move(mReady.front());
        mReady.pop_front();
        mNumReady.store(mReady.size(), std::memory_order_relaxed);
        return set;
    }

    const ParallelCoverPartial& mAlgo;
    std::mutex mReading;  ///< Held while the collection is read; it guards `mNextIndex`.
    uint64_t mNextIndex;
    std::mutex mReadyLock;
    std::deque<ItemSetPtr> mReady;
    std::atomic<size_t> mNumReady = 0;
};

class ParallelCoverPartial::Run {
public:
    Run(ParallelCoverPartial& algo, uint64_t candidateOffset, uint32_t startSupport)
        : mAlgo(algo),
          mWork{Phase::Candidates, 0, candidateOffset,
                nullptr,           0, algo.MakeReportSchedule(startSupport)},
          mBufferStart(candidateOffset),
          mReader(algo, candidateOffset) {
        const int numThreads = std::max(omp_get_max_threads(), 1);
        std::vector<std::unique_ptr<CodeTable>> tables;
        for (int t = 1; t < numThreads; ++t) tables.push_back(mAlgo.mCT->Clone());
        mAlgo.mCT->SetCTLogFile(nullptr);  // The log is written in the order of decisions.
        tables.insert(tables.begin(), std::move(mAlgo.mCT));
        for (auto& table : tables) {
            mWorkers.push_back(std::make_unique<Worker>(mWorkers.size(), mWork));
            mWorkers.back()->table = std::move(table);
        }
    }

    /// Hands the latest table back to the compressor, also when a worker failed.
    void Execute() {
#pragma omp parallel num_threads(static_cast <int>(mWorkers.size()))
        RunWorker(*mWorkers[omp_get_thread_num()]);

        mAlgo.mCT = std::move(mWorkers[mLatest]->table);
        if (mFailure) std::rethrow_exception(mFailure);
        Release(~uint64_t{0});
        mAlgo.mRecheckCount = mRechecks;
    }

private:
    struct Worker {
        Worker(size_t number, const Position& start) : index(number), record(start) {}

        const size_t index;

        // Shared, under the lock.
        Task task = Task::None;
        Position record;
        std::deque<Message> queue;
        std::atomic<bool> overtaken = false;  ///< A hint that the work is out of date.

        // The worker's own.
        std::unique_ptr<CodeTable> table;
        std::vector<Trial> trials;
        size_t numTried = 0;
        std::optional<size_t> accepted;
        ItemSetPtr pruned;
        bool zeroUsage = false;
        Message replay;
        uint64_t minSeq = 0;
        std::deque<Message> ownChanges;  ///< Applied changes that may still have to go back.
    };

    void RunWorker(Worker& worker) {
        try {
            while (!mStop.load(std::memory_order_relaxed)) {
                mReader.ReadAhead();
                Visit(worker);
                if (worker.task == Task::Finished) break;
                DoTask(worker);
            }
        } catch (...) {
            const std::lock_guard lock(mMutex);
            if (!mFailure) mFailure = std::current_exception();
            mStop = true;
        }
        worker.ownChanges.clear();
        worker.trials.clear();
    }

    // --- In the shared state

    void Visit(Worker& worker) {
        const std::lock_guard lock(mMutex);
        Decide(worker);
        if (worker.task != Task::CommitAdd && worker.task != Task::CommitDel) {
            if (!worker.queue.empty()) {
                StartReplay(worker);
            } else {
                TakeWork(worker);
            }
        }
        Release(LowestSeqInFlight());
    }

    void Decide(Worker& worker) {
        switch (worker.task) {
            case Task::Candidates: return DecideCandidates(worker);
            case Task::PruneCheck: return DecidePruneCheck(worker);
            case Task::CommitAdd:
            case Task::CommitDel:
            case Task::Replay: worker.task = Task::None; return;
            case Task::None:
            case Task::Finished: return;
        }
    }

    bool IsOutOfDate(const Worker& worker) const {
        return !worker.queue.empty() && worker.queue.front().seq < worker.record.seq;
    }

    void DecideCandidates(Worker& worker) {
        worker.task = Task::None;
        mTriedUpTo = std::max(mTriedUpTo, worker.record.candidate + worker.numTried);
        if (IsOutOfDate(worker)) {
            if (worker.accepted) worker.table->RollbackAdd();
        } else {
            const size_t numDecided = worker.accepted ? *worker.accepted + 1 : worker.numTried;
            for (size_t i = 0; i < numDecided; ++i) {
                mHeld.Add(worker.record.seq + i, std::move(worker.trials[i].points));
            }
            if (worker.accepted) Accept(worker, worker.trials[*worker.accepted], *worker.accepted);
        }
        worker.trials.clear();
    }

    void Accept(Worker& worker, const Trial& trial, size_t offset) {
        if (mAlgo.mPruneStrategy == PruneStrategy::PreAccept) {
            throw Failure("Pre-pruning not supported.", "prunestrategy = pre needs one thread");
        }
        worker.record.seq += offset;
        worker.record.candidate += offset;
        worker.record.schedule = trial.schedule;
        TakeDecision(worker, Change::Add, trial.set);
        ++mWork.candidate;
        mWork.schedule.NoteAcceptance(trial.set->support, trial.set->GetLength());
        if (mAlgo.mPruneStrategy == PruneStrategy::PostAccept) mWork.phase = Phase::PruneListDue;
        worker.task = Task::CommitAdd;
    }

    void DecidePruneCheck(Worker& worker) {
        worker.task = Task::None;
        ItemSetPtr element = std::move(worker.pruned);
        if (IsOutOfDate(worker)) {
            if (!worker.zeroUsage) worker.table->RollbackLastDel();
        } else if (worker.zeroUsage || !HasGrown(*worker.table)) {
            TakeDecision(worker, Change::Del, element);
            if (worker.zeroUsage) {
                worker.table->Del(*element, Deletion::Immediate);
                mWork.NextPruneCheck();
            } else {
                mWork.phase = Phase::PruneListDue;
                worker.task = Task::CommitDel;
            }
        } else {
            worker.table->RollbackLastDel();
        }
    }

    /// The worker's table becomes the latest, and the line goes back to just after the decision.
    void TakeDecision(Worker& worker, Change kind, const ItemSetPtr& set) {
        const uint64_t seq = worker.record.seq;
        mLatest = worker.index;
        mRunLength = kShortestRun;
        mWork = worker.record;
        ++mWork.seq;
        mHeld.DropAfter(seq);
        const bool isLogged = kind == Change::Add || !worker.zeroUsage;
        if (mAlgo.mWriteCTLogFile && isLogged) mHeld.Add(seq, {}, 1);

        for (const auto& other : mWorkers) {
            if (other->task == Task::Finished) continue;
            while (!other->queue.empty() && other->queue.back().seq > seq) other->queue.pop_back();
            if (other.get() == &worker) continue;
            other->queue.push_back({kind, seq, set});
            if (other->record.seq > seq) other->overtaken.store(true, std::memory_order_relaxed);
        }
        if (IsAnyoneInFlightBefore(worker, seq)) worker.ownChanges.push_back({kind, seq, set});
    }

    void StartReplay(Worker& worker) {
        worker.task = Task::Replay;
        worker.replay = std::move(worker.queue.front());
        worker.queue.pop_front();
        worker.minSeq = worker.queue.empty() ? mWork.seq : worker.queue.front().seq;
        for (const auto& other : mWorkers) {
            if (other.get() != &worker && IsInFlight(*other)) {
                worker.minSeq = std::min(worker.minSeq, other->record.seq);
            }
        }
    }

    void TakeWork(Worker& worker) {
        for (;;) {
            if (mWork.phase == Phase::PruneListDue) RefreshPruneList(*worker.table);
            if (mWork.phase == Phase::Candidates) {
                HandOutCandidates(worker);
            } else {
                HandOutPruneCheck(worker);
            }
            ReleaseCandidates(worker);
            // An element of usage 0 goes without a test.
            if (worker.task != Task::PruneCheck || !worker.zeroUsage) return;
            DecidePruneCheck(worker);
        }
    }

    void RefreshPruneList(CodeTable& table) {
        if (mWork.pruneList) {
            auto list = std::make_shared<ItemSetList>(*mWork.pruneList);
            table.UpdatePostPruneList(*list, mWork.prunePos);
            mWork.pruneList = std::move(list);
            mWork.phase = Phase::PruneChecks;
            mWork.NextPruneCheck();
            return;
        }
        ItemSetList list = table.GetPostPruneList();
        mWork.phase = list.empty() ? Phase::Candidates : Phase::PruneChecks;
        mWork.prunePos = 0;
        if (!list.empty()) mWork.pruneList = std::make_shared<ItemSetList>(std::move(list));
    }

    void HandOutCandidates(Worker& worker) {
        worker.record = mWork;
        const uint64_t first = mWork.candidate;
        const uint64_t numCandidates = mAlgo.mNumCandidates;
        if (first >= numCandidates) {
            worker.task = Task::Finished;
            return;
        }
        worker.task = Task::Candidates;
        worker.overtaken.store(false, std::memory_order_relaxed);
        mAlgo.ProgressToScreen(first, numCandidates);
        const uint64_t count = std::min(mRunLength, numCandidates - first);
        mRunLength = std::min(2 * mRunLength, kLongestRun);
        for (uint64_t index = first; index < first + count; ++index) {
            ItemSetPtr set = CandidateAt(index);
            std::vector<ReportPoint> due;
            if (mAlgo.mWriteProgressToDisk && mWork.schedule.IsDue(index, set->support)) {
                due = mWork.schedule.TakePoints(index, set->support);
            }
            worker.trials.push_back({std::move(set), std::move(due), mWork.schedule, {}});
        }
        mWork.candidate += count;
        mWork.seq += count;
    }

    void HandOutPruneCheck(Worker& worker) {
        worker.record = mWork;
        worker.task = Task::PruneCheck;
        worker.pruned = (*mWork.pruneList)[mWork.prunePos];
        worker.zeroUsage = worker.table->GetUsageCount(*worker.pruned) == 0;
        ++mWork.seq;
        mWork.NextPruneCheck();
    }

    ItemSetPtr CandidateAt(uint64_t index) {
        if (index < mBufferStart + mBuffer.size()) {
            if (index < mTriedUpTo) ++mRechecks;
            return mBuffer[index - mBufferStart];
        }
        mBuffer.push_back(mReader.Take());
        return mBuffer.back();
    }

    /// Drops the candidates that no decision can hand out again.
    void ReleaseCandidates(const Worker& worker) {
        uint64_t needed = worker.record.candidate;
        for (const auto& other : mWorkers) {
            if (IsInFlight(*other) && other->record.seq < worker.record.seq) {
                needed = std::min(needed, other->record.candidate);
            }
        }
        for (; mBufferStart < needed && !mBuffer.empty(); ++mBufferStart) mBuffer.pop_front();
    }

    /// Writes what no decision can take back any more.
    void Release(uint64_t before) {
        mHeld.ReleaseBefore(before, [&](const HeldOutput::Piece& piece) {
            for (const auto& point : piece.points) mAlgo.WriteReportPoint(point);
            for (uint32_t i = 0; i < piece.logLines; ++i) {
                mAlgo.mCTLogFile.Write(CodeTable::kLogLine);
            }
        });
    }

    uint64_t LowestSeqInFlight() const {
        uint64_t lowest = mWork.seq;
        for (const auto& worker : mWorkers) {
            if (IsInFlight(*worker)) lowest = std::min(lowest, worker->record.seq);
        }
        return lowest;
    }

    static bool IsInFlight(const Worker& worker) {
        return worker.task == Task::Candidates || worker.task == Task::PruneCheck;
    }

    bool IsAnyoneInFlightBefore(const Worker& worker, uint64_t seq) const {
        return std::ranges::any_of(mWorkers, [&](const auto& other) {
            return other.get() != &worker && IsInFlight(*other) && other->record.seq < seq;
        });
    }

    // --- On the worker's own table

    void DoTask(Worker& worker) {
        CodeTable& table = *worker.table;
        switch (worker.task) {
            case Task::Candidates: return TryCandidates(worker);
            case Task::PruneCheck:
                table.Del(*worker.pruned, Deletion::Pending);
                return Cover(table, kWorkerNegativeSize);
            case Task::CommitAdd: return table.CommitAdd(false);
            case Task::CommitDel: return table.CommitLastDel(false);
            case Task::Replay: return Replay(worker);
            case Task::None:
            case Task::Finished: return;
        }
    }

    /// Stops at the first candidate that would stay.
    void TryCandidates(Worker& worker) {
        CodeTable& table = *worker.table;
        worker.numTried = 0;
        worker.accepted.reset();
        for (Trial& trial : worker.trials) {
            if (worker.overtaken.load(std::memory_order_relaxed)) return;
            const uint64_t index = worker.record.candidate + worker.numTried++;
            if (!trial.due.empty())
                trial.points = mAlgo.RenderReportPoints(table, trial.due, index);
            if (trial.set->GetLength() < 2) continue;
            table.Add(trial.set, index);
            Cover(table, kWorkerNegativeSize);
            if (HasShrunk(table)) {
                worker.accepted = worker.numTried - 1;
                return;
            }
            table.RollbackAdd();
        }
    }

    void Replay(Worker& worker) {
        CodeTable& table = *worker.table;
        auto& own = worker.ownChanges;
        for (; !own.empty() && own.back().seq > worker.replay.seq; own.pop_back()) {
            if (own.back().kind == Change::Add) {
                table.DelAndCommit(*own.back().set);
            } else {
                table.UndoPrune(own.back().set);
            }
        }
        const ItemSetPtr& set = worker.replay.set;
        if (worker.replay.kind == Change::Add) {
            table.AddAndCommit(set, set->candidateId);
        } else if (table.GetUsageCount(*set) != 0) {
            table.DelAndCommit(*set);
        } else {
            table.Del(*set, Deletion::Immediate);
        }
        while (!own.empty() && own.front().seq < worker.minSeq) own.pop_front();
        if (worker.minSeq <= worker.replay.seq) own.push_back(std::move(worker.replay));
        worker.replay = {};
    }

    ParallelCoverPartial& mAlgo;
    std::mutex mMutex;
    std::atomic<bool> mStop = false;
    std::exception_ptr mFailure;

    Position mWork;
    std::vector<std::unique_ptr<Worker>> mWorkers;
    size_t mLatest = 0;  ///< The worker that took the last decision, whose table is the truth.
    std::deque<ItemSetPtr> mBuffer;  ///< The candidates that may be handed out again.
    uint64_t mBufferStart;
    uint64_t mRunLength = kShortestRun;
    uint64_t mRechecks = 0;
    uint64_t mTriedUpTo = 0;  ///< The candidates before this one have been tried.
    HeldOutput mHeld;
    Reader mReader;
};

std::unique_ptr<CodeTable> ParallelCoverPartial::DoeJeDing(uint64_t candidateOffset,
                                                           uint32_t startSupport) {
    StartRun();
    Run(*this, candidateOffset, startSupport).Execute();
    SanitizeIfAsked();
    Print(" * Parallel:\t\t%d candidates had to be rechecked.\n", mRecheckCount);
    RunEnd end = EndOfCollection();
    end.timeLine = " * Time:\t\tCompressing the database took %f seconds.\n";
    end.callEndOfDwisk = false;
    return FinishRun(end);
}

}  // namespace kav
