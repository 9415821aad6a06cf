#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/dwisk/ProgressLine.h"
#include "blocks/dwisk/ReportSchedule.h"
#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/LogFile.h"

namespace kav {

class Config;

/// When elements that no longer pay off leave the table.
enum class PruneStrategy {
    None = 0,        ///< "nop"
    PreAccept = 1,   ///< "pre": tentatively, before a candidate is decided
    PostAccept = 2,  ///< "pop": after every acceptance
    Sanitize = 3,    ///< "post": the unused ones, after the last candidate
};

/// A report point made ready for writing: it shows a table as it was, and can be written later.
struct RenderedPoint {
    std::string line;          ///< Empty for none.
    std::string snapshotPath;  ///< Empty for none.
    std::string snapshot;
    bool isPointed = false;  ///< Whether "max.sup" names the snapshot.
};

/// The base of every compressor, and itself the classic one: it tries the candidates in collection
/// order and keeps those that make the total size smaller.
///
/// It borrows the database and the collection, and owns its table until `DoeJeDing` hands that
/// over. Configure it, call `UseThisStuff`, and run it once.
class DwiskAlgo {
public:
    virtual ~DwiskAlgo() = default;
    DwiskAlgo(const DwiskAlgo&) = delete;
    DwiskAlgo& operator=(const DwiskAlgo&) = delete;

    /// Null for a name that is no algorithm. Defined in blocks/, which knows every compressor.
    static std::unique_ptr<DwiskAlgo> CreateAlgo(const std::string& name, ItemSetType type);
    /// A failure's context for a name that `CreateAlgo` does not know: the names it does.
    static std::string DescribeUnknownName(const std::string& name);

    static PruneStrategy StringToPruneStrategy(std::string_view word);
    static std::string PruneStrategyToString(PruneStrategy strategy);
    static std::string PruneStrategyToName(PruneStrategy strategy);
    /// `key` is for the failure's context.
    static ReportType StringToReportType(std::string_view word, std::string_view key = "report");

    // --- Setting up

    /// `fastOccs` lets the database index its rows by item, if the table needs occurrence rows.
    virtual void UseThisStuff(Database& db, ItemSetCollection& isc, ItemSetType type,
                              CTInitType init, bool fastOccs);

    void SetPruneStrategy(PruneStrategy strategy) { mPruneStrategy = strategy; }
    /// The directory ends in a separator.
    void SetOutputDir(const std::string& dir) { mOutputDir = dir; }
    void SetTag(const std::string& tag) { mTag = tag; }
    /// Switches the report points, the report file and the change log on or off together.
    void SetWriteFiles(bool write);
    void SetReporting(uint32_t supDelta, uint32_t cndDelta, bool onAccept);
    void SetReportStyle(ReportType sup, ReportType cnd, ReportType acc);
    void SetReportSupDelta(uint32_t delta) { mReportSupDelta = delta; }
    void SetReportCndDelta(uint32_t delta) { mReportCndDelta = delta; }
    void SetReportOnAccept(bool report) { mReportOnAccept = report; }

    /// Only before the run, while the compressor has its table.
    virtual std::string GetShortName() const { return mCT->GetShortName(); }
    std::string GetShortPruneStrategyName() const { return PruneStrategyToString(mPruneStrategy); }
    const std::string& GetOutDir() const { return mOutputDir; }

    // --- Running

    /// Fails as the run would where the table cannot work with the prune strategy, or on the
    /// threads that there are. It needs no database, so a bad setting costs no work.
    virtual void CheckSettings(PruneStrategy strategy) const;
    /// The refusal of "pre" by a compressor that never prunes before a decision, whatever its
    /// table; `context` says what does.
    static Failure PrePruningRefusal(std::string context = CodeTable::kPrePruningHint);
    /// Fails as `UseThisStuff` would on a database that the compressor cannot work on, so that the
    /// run can be refused before anything is written for it.
    virtual void CheckDatabase(const Database&) const {}

    /// Reads this run's snapshot back, to resume from it.
    void LoadCodeTable(uint32_t support, uint64_t count);

    /// "Do your thing": compresses, and hands over the table. A resumed run starts at the
    /// collection's next set, whose index is `candidateOffset`.
    virtual std::unique_ptr<CodeTable> DoeJeDing(uint64_t candidateOffset, uint32_t startSupport);

    /// Per row its index, class, bin count and length under the table that the run handed over.
    void WriteEncodedRowLengthsToFile(CodeTable& table) const;

protected:
    static constexpr std::string_view kNegativeSize = "DoeJeDing - dbSize < 0. Dat is niet goed.";
    /// The parallel loops word the same failure a little differently.
    static constexpr std::string_view kWorkerNegativeSize =
        "DoeJeDing - dbSize < 0. Dit is niet goed.";

    /// What differs between the compressors at the end of a run.
    struct RunEnd {
        uint32_t support = 0;  ///< Of the final report point.
        uint64_t count = 0;    ///< Of the final report point.
        std::string_view timeLine =
            " * Time:    \t\tCompressing the database took %f seconds.\t\t\n";
        bool callEndOfDwisk = true;
    };

    /// Null for a compressor that keeps its tables elsewhere.
    explicit DwiskAlgo(std::unique_ptr<CodeTable> table);

    // --- The two ends of a run

    /// Starts the clocks, opens the report file and the change log, and prints the start line.
    void StartRun();
    /// Prints the time and result lines, writes the final report point and closes the files.
    std::unique_ptr<CodeTable> FinishRun(const RunEnd& end);
    /// The end of a run over the collection: its minimum support and its size.
    RunEnd EndOfCollection() const;
    /// The end of a parallel run: the "post" prune, `rechecksLine` with the number of candidates
    /// tried again, and `FinishRun` without `CodeTable::EndOfDwisk`.
    std::unique_ptr<CodeTable> FinishParallelRun(std::string_view rechecksLine, uint64_t rechecks);
    double GetElapsedWallTime() const;

    // --- One candidate, on any table. None of these writes to the compressor.

    /// The collection's next set, with its id, and with its occurrence rows if the table needs
    /// them.
    ItemSetPtr NextCandidate(uint64_t index) const;
    /// Adds the candidate, decides on it and prunes as the strategy asks; true when it stays.
    bool TestCandidate(CodeTable& table, ItemSetPtr candidate, uint64_t id,
                       std::string_view negativeSize = kNegativeSize) const;
    /// Leaves the candidate pending: `Decide`, `Accept` or `CodeTable::RollbackAdd` must follow.
    static void AddAndCover(CodeTable& table, ItemSetPtr candidate, uint64_t id,
                            std::string_view negativeSize = kNegativeSize);
    /// Covers into the current statistics; a data size below 0 throws `negativeSize`.
    static void Cover(CodeTable& table, std::string_view negativeSize = kNegativeSize);
    /// Accepts or rolls back the pending candidate, without pre-accept pruning; true when it stays.
    bool Decide(CodeTable& table) const;
    /// Commits the pending candidate, and under "pop" prunes. Returns the elements that went.
    ItemSetList Accept(CodeTable& table) const;

    /// The rule for a pending addition.
    static bool HasShrunk(const CodeTable& table) {
        return IsSmaller(table.GetCurStats().size, table.GetPrevStats().size);
    }
    /// The rule against a pending deletion.
    static bool HasGrown(const CodeTable& table) {
        return IsSmaller(table.GetPrevStats().size, table.GetCurStats().size);
    }

    // --- Pruning, on any table

    /// While the candidate is pending, deletes what no longer pays, subject to the decision on it.
    static void PrunePreAccept(CodeTable& table, const ItemSet& candidate);
    /// Tries to delete the elements whose usage has dropped, and returns those that went.
    static ItemSetList PrunePostAccept(CodeTable& table);
    /// Deletes the unused elements.
    static void PruneSanitize(CodeTable& table);
    /// `PruneSanitize` on the compressor's table, when the strategy is "post".
    void SanitizeIfAsked();

    // --- Reports

    void ProgressToScreen(uint64_t current, uint64_t total) { mProgress.Show(current, total); }
    /// Writes one report point, whatever `mWriteProgressToDisk` says.
    void ProgressToDisk(const CodeTable& table, uint32_t support, uint32_t length, uint64_t count,
                        ReportType style) {
        WriteReportPoint(RenderReportPoint(table, support, length, count, style));
    }
    /// Touches neither the table nor the compressor, so a worker may call it on its own table.
    RenderedPoint RenderReportPoint(const CodeTable& table, uint32_t support, uint32_t length,
                                    uint64_t count, ReportType style) const;
    void WriteReportPoint(const RenderedPoint& point);
    /// The points that fall on a candidate, for the table as it is before the candidate.
    std::vector<RenderedPoint> RenderReportPoints(const CodeTable& table,
                                                  const std::vector<ReportPoint>& points,
                                                  uint64_t index) const;
    ReportSchedule MakeReportSchedule(uint32_t startSupport) const;

    bool OpenReportFile(bool writeHeader);
    void CloseReportFile() { mReportFile.Close(); }
    /// Also gives the log to the table, and takes it back.
    void OpenCTLogFile();
    void CloseCTLogFile();

    /// Reads a code-table file into the table, and covers the database with it.
    void ResumeFrom(const std::string& path);

    const Config* mConfig = nullptr;  ///< Only in the compressors that are made from one.
    Database* mDb = nullptr;
    ItemSetCollection* mIsc = nullptr;
    PruneStrategy mPruneStrategy = PruneStrategy::None;
    bool mNeedsDBOccs = false;
    uint64_t mNumCandidates = 0;

    std::string mOutputDir;
    std::string mTag;
    uint32_t mReportSupDelta = 0;
    uint32_t mReportCndDelta = 0;
    bool mReportOnAccept = false;
    ReportType mReportSupStyle = ReportType::All;
    ReportType mReportCndStyle = ReportType::All;
    ReportType mReportAccStyle = ReportType::All;
    bool mWriteProgressToDisk = true;
    bool mWriteCTLogFile = true;
    bool mWriteReportFile = true;

    double mStartWallTime;
    ProgressLine mProgress;
    LogFile mReportFile;
    LogFile mCTLogFile;
    std::unique_ptr<CodeTable> mCT;  ///< After the change log, which it borrows, so it goes first.

private:
    bool DecideAfterPruning(CodeTable& table, const ItemSet& candidate) const;
    ReportType StyleOf(ReportPoint::Cause cause) const;
    std::string SnapshotPath(uint32_t support, std::optional<uint64_t> count = {}) const;
};

}  // namespace kav
