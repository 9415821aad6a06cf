// What a run leaves in its directory: the report file, the change log and the snapshots.

#include <algorithm>

#include "blocks/dwisk/DwiskAlgo.h"
#include "qtils/FileWriter.h"
#include "qtils/SystemUtils.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

/// The first class item that the row holds, or else 0.
Item ClassOf(const ItemSet& row, const Database& db) {
    // The order of the class definition decides, not the order within the row: with classes 7 and
    // 9, a row that holds both counts as 7.
    const std::vector<Item>& classes = db.GetClassDefinition();
    const auto found = std::ranges::find_if(classes, [&](Item c) { return row.IsItemInSet(c); });
    return found == classes.end() ? 0 : *found;
}

}  // namespace

// The file is opened for appending, so rows of an earlier run with the same tag stay, and the
// caller decides whether a header is due. A failed open is printed and returned as false; nothing
// is thrown here.
bool DwiskAlgo::OpenReportFile(bool writeHeader) {
    const std::string path = mOutputDir + "/report-" + mTag + ".csv";
    if (!mReportFile.Open(path, LogFile::Mode::Append)) {
        Print("Cannot open report file for writing!\nFilename: %s\n", path);
    } else if (writeHeader) {
        mReportFile.Write(
            "minSup;length;numCands;numAlphUsed;numSetsUsed;numSets;countSum;dbSize;ctSize;"
            "totalSize;seconds;memUsage\n");
    }
    return mReportFile.IsOpen();
}

void DwiskAlgo::OpenCTLogFile() {
    // The table gets the log only if the file could be opened; otherwise its log setting is left
    // as it was.
    if (mCTLogFile.Open(mOutputDir + "/ct-" + mTag + ".ctl", LogFile::Mode::Replace)) {
        mCT->SetCTLogFile(&mCTLogFile);
    }
}

void DwiskAlgo::CloseCTLogFile() {
    // The table lets go of the log before the file is closed, so that it does not keep a pointer
    // to a closed file.
    mCT->SetCTLogFile(nullptr);
    mCTLogFile.Close();
}

ReportSchedule DwiskAlgo::MakeReportSchedule(uint32_t startSupport) const {
    return {
        {mReportSupDelta, mReportCndDelta, mReportOnAccept}, mIsc->GetMinSupport(), startSupport};
}

// Rendering reads the table but writes no file. A parallel run can thus render from a worker's own
// table and pass the result to WriteReportPoint later, once no decision can take it back.
std::vector<RenderedPoint> DwiskAlgo::RenderReportPoints(const CodeTable& table,
                                                         const std::vector<ReportPoint>& points,
                                                         uint64_t index) const {
    std::vector<RenderedPoint> rendered;
    for (const ReportPoint& point : points) {
        rendered.push_back(
            RenderReportPoint(table, point.support, point.length, index, StyleOf(point.cause)));
    }
    return rendered;
}

ReportType DwiskAlgo::StyleOf(ReportPoint::Cause cause) const {
    using Cause = ReportPoint::Cause;
    // The first candidate gets both a line and a snapshot, whatever styles are set for the other
    // causes.
    if (cause == Cause::FirstCandidate) return ReportType::All;
    if (cause == Cause::Acceptance) return mReportAccStyle;
    return cause == Cause::CandidateStep ? mReportCndStyle : mReportSupStyle;
}

RenderedPoint DwiskAlgo::RenderReportPoint(const CodeTable& table, uint32_t support,
                                           uint32_t length, uint64_t count,
                                           ReportType style) const {
    RenderedPoint point;
    if (style == ReportType::Line || style == ReportType::All) {
        const CoverStats& stats = table.GetCurStats();
        // Elapsed time and memory use are taken here, so a line that is held back still shows the
        // moment of rendering.
        point.line = Format("%d;%d;%lu;%d;%d;%d;%lu;%.0f;%.0f;%.0f;%ld;%lu\n", support, length,
                            count, stats.alphItemsUsed, stats.numSetsUsed, table.GetNumSets(),
                            stats.usgCountSum, stats.encDbSize, stats.encCTSize, stats.size,
                            mProgress.GetElapsedSeconds(), SystemUtils::GetProcessMemUsage());
    }
    if (style == ReportType::Snapshot || style == ReportType::All) {
        // Only the combined style puts the count in the name. A plain snapshot is named by support
        // alone, so a later one at the same support has the same path.
        point.snapshotPath =
            style == ReportType::All ? SnapshotPath(support, count) : SnapshotPath(support);
        point.snapshot = table.ToFileText();
        // A snapshot rendered at count 0 is the one whose path goes into max.sup.
        point.isPointed = count == 0;
    }
    return point;
}

void DwiskAlgo::WriteReportPoint(const RenderedPoint& point) {
    if (!point.line.empty()) mReportFile.Write(point.line);
    // An empty path means that the style asked for no snapshot, so there is nothing to point to
    // either.
    if (point.snapshotPath.empty()) return;
    CodeTable::WriteFileText(point.snapshotPath, point.snapshot);
    if (point.isPointed) {
        TryWriteFile(mOutputDir + "/max.sup",
                     [&](FileWriter& out) { out.Write(point.snapshotPath + "\n"); });
    }
}

std::string DwiskAlgo::SnapshotPath(uint32_t support, std::optional<uint64_t> count) const {
    const std::string stem = Format("%sct-%s-%u", mOutputDir, mTag, support);
    // Support 20 with count 0 ends in "-20-0.ct"; without a count it ends in "-20.ct". The
    // optional keeps a count of 0 apart from no count.
    return count ? Format("%s-%lu.ct", stem, *count) : stem + ".ct";
}

void DwiskAlgo::LoadCodeTable(uint32_t support, uint64_t count) {
    ResumeFrom(count != 0 ? SnapshotPath(support, count) : SnapshotPath(support));
}

void DwiskAlgo::ResumeFrom(const std::string& path) {
    mCT->ReadFromDisk(path);
    // The cover must run before the commit, so that the current figures describe the table just
    // read.
    mCT->CoverDB(mCT->GetCurStats());
    mCT->CommitAdd(/*updateLog=*/true);
}

void DwiskAlgo::WriteEncodedRowLengthsToFile(CodeTable& table) const {
    TryWriteFile(mOutputDir + "/el-" + mTag + ".txt", [&](FileWriter& out) {
        for (uint32_t index = 0; index < mDb->GetNumRows(); ++index) {
            const ItemSet& row = mDb->GetRow(index);
            out.Print("%d\t%d\t%d\t%.2f\n", index, ClassOf(row, *mDb), row.usageCount,
                      table.CalcTransactionCodeLength(row));
        }
    });
}

}  // namespace kav
