// The parallel candidate loop. Work is handed out along one line of sequence numbers; each
// decision that changes the table moves that line back to just after itself, so that everything
// handed out later is done again on top of it.

#include "blocks/dwisk/ParallelCoverPartial.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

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

/// A candidate as the collection gave it, with what the hand-out asks of it, so that the shared
/// state never has to touch the set itself.
struct Candidate {
    ItemSetPtr set;
    uint32_t support;
};

/// The candidates from a first one on, by their index, kept without an allocation apiece.
class CandidateWindow {
public:
    explicit CandidateWindow(uint64_t first) : mFirst(first) {}

    uint64_t End() const { return mFirst + (mItems.size() - mHead); }
    const Candidate& operator[](uint64_t index) const { return mItems[mHead + (index - mFirst)]; }

    /// Moves `more` to the end, and leaves it empty.
    void Append(std::vector<Candidate>& more) {
        std::ranges::move(more, std::back_inserter(mItems));
        more.clear();
    }

    /// Moves the sets before `index` to the end of `to`.
    void DropBefore(uint64_t index, std::vector<ItemSetPtr>& to) {
        for (; mFirst < index && mHead < mItems.size(); ++mFirst) {
            to.push_back(std::move(mItems[mHead++].set));
        }
        if (mHead >= kCompactAt && 2 * mHead >= mItems.size()) {
            mItems.erase(mItems.begin(), mItems.begin() + static_cast<ptrdiff_t>(mHead));
            mHead = 0;
        }
    }

private:
    static constexpr size_t kCompactAt = 4096;

    std::vector<Candidate> mItems;
    size_t mHead = 0;  ///< Where `mFirst` is kept.
    uint64_t mFirst;
};

/// The report points that fall on one candidate of a worker's run.
struct DuePoints {
    size_t offset;  ///< In the run.
    std::vector<ReportPoint> due;
    ReportSchedule schedule;  ///< Past those points.
    std::vector<RenderedPoint> points;
};

/// A candidate that no row uses costs less than a visit to the shared state, so a worker takes a
/// run of them at once. The more it takes, the more work an acceptance before them throws away:
/// after a decision the runs start short, and they grow while nothing changes the table.
constexpr uint64_t kShortestRun = 4;
constexpr uint64_t kLongestRun = 1024;

/// The collection is read ahead, in chunks, outside the shared state.
constexpr uint64_t kReadChunk = 256;
constexpr uint64_t kReadAhead = 8 * 1024;
/// What a reading worker reads before it looks at the shared state again.
constexpr uint64_t kReadBurst = 1024;

}  // namespace

/// Reads the candidates in collection order, ahead of their use. Reading is slower than testing a
/// candidate that no row uses, and it cannot be shared out, so one worker reads while the reading
/// lags behind the work; the others only read when they find nothing ready.
class ParallelCoverPartial::Reader {
public:
    Reader(const ParallelCoverPartial& algo, uint64_t first)
        : mAlgo(algo), mNextIndex(first), mNumRead(first), mNumWanted(first) {}

    /// Whether fewer candidates are read than the work will soon want.
    bool IsBehind() const {
        const uint64_t numRead = mNumRead.load(std::memory_order_relaxed);
        return numRead < mAlgo.mNumCandidates &&
               numRead < mNumWanted.load(std::memory_order_relaxed) + kReadAhead;
    }

    /// Reads a burst of candidates while the reading is behind, unless another worker reads.
    void ReadAhead() {
        const std::unique_lock reading(mReading, std::try_to_lock);
        if (!reading) return;
        mIsReading.store(true, std::memory_order_relaxed);
        try {
            for (uint64_t done = 0; done < kReadBurst && IsBehind(); done += kReadChunk) {
                ReadChunk(kReadChunk);
            }
        } catch (...) {
            mIsReading.store(false, std::memory_order_relaxed);
            throw;
        }
        mIsReading.store(false, std::memory_order_relaxed);
    }

    /// Takes over sets that the work no longer needs, and leaves `sets` empty. While reading is
    /// left, the reading worker lets go of them, one for each set that it makes: the allocator then
    /// mostly hands the same memory straight back, where it would go through its shared bins.
    void Discard(std::vector<ItemSetPtr>& sets) {
        if (!sets.empty() && mNumRead.load(std::memory_order_relaxed) < mAlgo.mNumCandidates) {
            const std::lock_guard lock(mDiscardLock);
            std::ranges::move(sets, std::back_inserter(mDiscarded));
        }
        sets.clear();
    }

    /// The work has got as far as this candidate.
    void NoteWanted(uint64_t end) { mNumWanted.store(end, std::memory_order_relaxed); }

    /// Moves the candidates that are ready, at least one, to the end of `to`, the one window that
    /// takes them, in collection order.
    void Take(CandidateWindow& to) {
        for (;;) {
            // The wait reads what the reading worker writes once a chunk, and locks nothing.
            if (mNumRead.load(std::memory_order_relaxed) > to.End()) return TakeReady(to);
            std::unique_lock reading(mReading, std::defer_lock);
            if (mIsReading.load(std::memory_order_relaxed) || !reading.try_lock()) {
                std::this_thread::yield();  // The reader may wait for a core.
                continue;
            }
            if (mNumRead.load(std::memory_order_relaxed) == to.End()) ReadChunk(1);
            if (mNumRead.load(std::memory_order_relaxed) == to.End()) {
                throw Failure("The collection holds fewer candidates than it says.");
            }
            return TakeReady(to);
        }
    }

private:
    void ReadChunk(uint64_t count) {
        if (mFreeing.empty()) {
            const std::lock_guard lock(mDiscardLock);
            mFreeing.swap(mDiscarded);
        }
        std::vector<Candidate> chunk;
        chunk.reserve(count);
        for (; chunk.size() < count && mNextIndex < mAlgo.mNumCandidates; ++mNextIndex) {
            if (!mFreeing.empty()) mFreeing.pop_back();
            ItemSetPtr set = mAlgo.NextCandidate(mNextIndex);
            const uint32_t support = set->support;
            chunk.push_back({std::move(set), support});
        }
        const std::lock_guard lock(mReadyLock);
        std::ranges::move(chunk, std::back_inserter(mReady));
        mNumRead.store(mNextIndex, std::memory_order_relaxed);
    }

    void TakeReady(CandidateWindow& to) {
        const std::lock_guard lock(mReadyLock);
        to.Append(mReady);
    }

    /// Apart from each other, what the reading worker keeps touching, what it hands over, and what
    /// the other workers write.
    static constexpr size_t kCacheLine = 64;

    const ParallelCoverPartial& mAlgo;
    alignas(kCacheLine) std::mutex mReading;  ///< Guards `mNextIndex` and `mFreeing`.
    uint64_t mNextIndex;
    std::vector<ItemSetPtr> mFreeing;
    std::atomic<bool> mIsReading = false;
    alignas(kCacheLine) std::mutex mReadyLock;
    std::vector<Candidate> mReady;
    std::atomic<uint64_t> mNumRead;  ///< Ready, or taken.
    alignas(kCacheLine) std::atomic<uint64_t> mNumWanted;
    alignas(kCacheLine) std::mutex mDiscardLock;
    std::vector<ItemSetPtr> mDiscarded;
};

class ParallelCoverPartial::Run {
public:
    Run(ParallelCoverPartial& algo, uint64_t candidateOffset, uint32_t startSupport)
        : mAlgo(algo),
          mWork{Phase::Candidates, 0, candidateOffset,
                nullptr,           0, algo.MakeReportSchedule(startSupport)},
          mBuffer(candidateOffset),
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
        /// The run of candidates, held alive by the shared buffer while the worker is in flight.
        std::vector<ItemSet*> trials;
        std::vector<DuePoints> reports;    ///< In the order of the run.
        std::vector<ItemSetPtr> released;  ///< Let go of once the lock is given up.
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
                // The reader takes no new work while it reads, lest the others wait for it, and
                // it only visits the shared state to hand in what it did.
                const bool reads = worker.index == 0 && mReader.IsBehind();
                if (!reads || worker.task != Task::None) Visit(worker, !reads);
                mReader.Discard(worker.released);
                if (worker.task == Task::Finished) break;
                if (reads) mReader.ReadAhead();
                DoTask(worker);
            }
        } catch (...) {
            const std::lock_guard lock(mMutex);
            if (!mFailure) mFailure = std::current_exception();
            mStop = true;
        }
        worker.ownChanges.clear();
        worker.trials.clear();
        worker.reports.clear();
        worker.released.clear();
    }

    // --- In the shared state

    void Visit(Worker& worker, bool takesWork) {
        const std::lock_guard lock(mMutex);
        Decide(worker);
        if (worker.task != Task::CommitAdd && worker.task != Task::CommitDel) {
            if (!worker.queue.empty()) {
                StartReplay(worker);
            } else if (takesWork) {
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
            for (DuePoints& report : worker.reports) {
                if (report.offset >= numDecided) break;
                mHeld.Add(worker.record.seq + report.offset, std::move(report.points));
            }
            if (worker.accepted) Accept(worker, *worker.accepted);
        }
        worker.trials.clear();
        worker.reports.clear();
    }

    void Accept(Worker& worker, size_t offset) {
        if (mAlgo.mPruneStrategy == PruneStrategy::PreAccept) {
            throw PrePruningRefusal();
        }
        const ItemSetPtr set(*worker.trials[offset]);
        // The schedule changes only at the candidates that points fall on.
        for (const DuePoints& report : worker.reports) {
            if (report.offset > offset) break;
            worker.record.schedule = report.schedule;
        }
        worker.record.seq += offset;
        worker.record.candidate += offset;
        TakeDecision(worker, Change::Add, set);
        ++mWork.candidate;
        mWork.schedule.NoteAcceptance(set->support, set->GetLength());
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
            const Candidate& candidate = CandidateAt(index);
            worker.trials.push_back(candidate.set.get());
            if (mAlgo.mWriteProgressToDisk && mWork.schedule.IsDue(index, candidate.support)) {
                std::vector<ReportPoint> due = mWork.schedule.TakePoints(index, candidate.support);
                worker.reports.push_back({index - first, std::move(due), mWork.schedule, {}});
            }
        }
        mWork.candidate += count;
        mWork.seq += count;
        mReader.NoteWanted(mWork.candidate);
    }

    void HandOutPruneCheck(Worker& worker) {
        worker.record = mWork;
        worker.task = Task::PruneCheck;
        worker.pruned = (*mWork.pruneList)[mWork.prunePos];
        worker.zeroUsage = worker.table->GetUsageCount(*worker.pruned) == 0;
        ++mWork.seq;
        mWork.NextPruneCheck();
    }

    const Candidate& CandidateAt(uint64_t index) {
        if (index < mBuffer.End()) {
            if (index < mTriedUpTo) ++mRechecks;
        } else {
            mReader.Take(mBuffer);
        }
        return mBuffer[index];
    }

    /// Drops the candidates that no decision can hand out again and no worker still tries; the
    /// worker lets go of them once it has left the shared state.
    void ReleaseCandidates(Worker& worker) {
        uint64_t needed = worker.record.candidate;
        for (const auto& other : mWorkers) {
            if (IsInFlight(*other)) needed = std::min(needed, other->record.candidate);
        }
        mBuffer.DropBefore(needed, worker.released);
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
        auto report = worker.reports.begin();
        for (ItemSet* set : worker.trials) {
            if (worker.overtaken.load(std::memory_order_relaxed)) return;
            const size_t offset = worker.numTried++;
            const uint64_t index = worker.record.candidate + offset;
            if (report != worker.reports.end() && report->offset == offset) {
                report->points = mAlgo.RenderReportPoints(table, report->due, index);
                ++report;
            }
            if (set->GetLength() < 2) continue;
            table.Add(ItemSetPtr(*set), index);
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
    size_t mLatest = 0;       ///< The worker that took the last decision, whose table is the truth.
    CandidateWindow mBuffer;  ///< The candidates that may be handed out again.
    uint64_t mRunLength = kShortestRun;
    uint64_t mRechecks = 0;
    uint64_t mTriedUpTo = 0;  ///< The candidates before this one have been tried.
    HeldOutput mHeld;
    Reader mReader;
};

void ParallelCoverPartial::CheckSettings(PruneStrategy strategy) const {
    if (strategy == PruneStrategy::PreAccept) throw PrePruningRefusal();
    if (omp_get_max_threads() <= 1) return;
    if (const std::optional<Failure> refusal = mCT->CloneRefusal()) throw *refusal;
}

std::unique_ptr<CodeTable> ParallelCoverPartial::DoeJeDing(uint64_t candidateOffset,
                                                           uint32_t startSupport) {
    StartRun();
    Run(*this, candidateOffset, startSupport).Execute();
    return FinishParallelRun(" * Parallel:\t\t%d candidates had to be rechecked.\n", mRecheckCount);
}

}  // namespace kav
