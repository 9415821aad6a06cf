// The three result files: the tables, the tested candidates and the report.

#include <numeric>

#include "blocks/verudoze/VeruDoze.h"
#include "qtils/FileWriter.h"

namespace kav {
namespace {

constexpr std::string_view kMagic = "verudoze_ct-1.0";
constexpr const char* kReportFailure = "Cannot open report file for writing!";

std::string Rule(char stroke) { return std::string(59, stroke) + "\n"; }

// Split tables go by their index, and the table at the common index goes by a word.
std::string NameOf(const JointModel& model, uint32_t table) {
    return table == model.GetCommonIndex() ? "Common" : std::to_string(table);
}

/// One of the report's two blocks: a size and a count for every table, or for every split.
void WriteBlock(FileWriter& file, const JointModel& model, std::string_view nameTitle,
                std::string_view countTitle, const std::vector<double>& sizes,
                const std::vector<size_t>& counts) {
    file.Write(Rule('-'));
    file.Print("%15s | %15s | %15s\n", nameTitle, "Encoded Size", countTitle);
    file.Write(Rule('-'));
    // The loop follows sizes, so counts needs at least as many entries in the same order.
    for (uint32_t i = 0; i < sizes.size(); ++i) {
        file.Print("%15s | %15f | %15d\n", NameOf(model, i), sizes[i], counts[i]);
    }
    file.Write(Rule('-'));
}

std::vector<size_t> CountSets(const JointModel& model) {
    std::vector<size_t> counts;
    // The bound is inclusive because the common table has the last index. Its count therefore ends
    // the list, which matches the order in which WriteBlock names the rows.
    for (uint32_t table = 0; table <= model.GetCommonIndex(); ++table) {
        counts.push_back(model.GetTable(table).Size());
    }
    return counts;
}

std::vector<size_t> CountTransactions(const JointModel& model) {
    std::vector<size_t> counts;
    // The bound is exclusive here: the common table has no database of its own, so there is one
    // count per split.
    for (uint32_t split = 0; split < model.GetNumSplits(); ++split) {
        counts.push_back(model.GetCodeTable(split).GetDatabase().GetNumTransactions());
    }
    return counts;
}

}  // namespace

// The tables are written on every run, the other two files on request. The tables come first, and
// that step also sorts them.
void VeruDoze::WriteReports() {
    WriteCTsToDisk();
    if (mSettings.writeStatsFile) WriteCandidateStatsToDisk();
    if (mSettings.writeReportFile) WriteReportToDisk();
}

void VeruDoze::WriteCTsToDisk() {
    // The importance has to be calculated before writing, as WriteTable prints it with every set.
    mModel->CalcImportanceOfItemSetsInAllCTs();
    mModel->SortTables();
    // The last number in the name is that of the decided candidates: 10 accepted and 90 rejected
    // give 100. The directory is joined without a separator, so it must already end in one.
    const std::string path = Format("%sct-%s-%d-%lu.ct", mOutputDir, mTag, mSettings.minSupport,
                                    mPool->GetNumAccepted() + mPool->GetNumRejected());
    const auto write = [&](FileWriter& file) {
        file.Print("%s\nmin_supp=%d\tnum_alphabets=%lu\n", kMagic, mSettings.minSupport,
                   mDb->GetAlphabetSize());
        for (uint32_t table = 0; table <= mModel->GetCommonIndex(); ++table)
            WriteTable(file, table);
    };
    // The directory is announced only if the write reports success.
    if (TryWriteFileTwice(path, "Cannot open CodeTable file for writing!", write)) {
        Print(" * Output Directory: \t%s", mOutputDir);
    }
}

void VeruDoze::WriteTable(FileWriter& file, uint32_t table) const {
    const PseudoCT& records = mModel->GetTable(table);
    file.Write(Rule('='));
    file.Print("CT_%s :: #itemsets=%d%35s\n", NameOf(*mModel, table), records.Size(), "");
    file.Write(Rule('='));

    // The translator is null when translation is switched off or the database has none, and the
    // items then appear as their internal numbers.
    const ItemTranslator* translator =
        mSettings.reportTranslated ? mDb->GetItemTranslator() : nullptr;
    for (const auto& record : records.GetRecords()) {
        // A record can be asked for its item set in a given table, so the set must come from the
        // table that is being written.
        const ItemSet& set = record->GetItemSet(table);
        for (const Item item : set.GetValues()) {
            file.Print("%d ", translator ? translator->GetValue(item) : item);
        }
        const bool isCommon = table == mModel->GetCommonIndex();
        // The three numbers are usage, support and importance. A set in the common table takes its
        // support from the whole database, and one in a split's table uses the support stored with
        // the set. The cast cuts off any fraction of the importance, so 7.9 would appear as 7.
        file.Print("\t(%d , %d , %d)\n", mModel->GetUsageCount(*record, table),
                   isCommon ? mDb->GetSupport(set) : set.support,
                   static_cast<int64_t>(record->importance));
    }
}

void VeruDoze::WriteCandidateStatsToDisk() const {
    // The columns must keep the order of the heading. A row's size is the total after its
    // candidate was decided, including any pruning, while the actual gain leaves pruning out.
    // Acceptance is written as 1 or 0.
    TryWriteFileTwice(mOutputDir + "candidate-stats.csv", kReportFailure, [&](FileWriter& file) {
        file.Write("candidate, est. gain, act. gain, accepted, size, est. usg\n");
        for (const CandidateStats& stats : mCandidateStats) {
            file.Print("%s,%f,%f,%d,%f,%d\n", stats.id, stats.estimatedGain, stats.actualGain,
                       int{stats.accepted}, stats.totalSize, stats.estimatedUsage);
        }
    });
}

void VeruDoze::WriteReportToDisk() {
    // The end size is calculated from the model for the report and not taken from the running
    // total in mCurTotalSize.
    const double endSize = mModel->CalcTotalEncodedSize();
    const std::vector<size_t> numSets = CountSets(*mModel);
    TryWriteFileTwice(mOutputDir + "report.txt", kReportFailure, [&](FileWriter& file) {
        file.Print("============%s============\n", kMagic);
        file.Print("Minimum support                 = %d\n", mSettings.minSupport);
        file.Print("Number of splits                = %d\n", mModel->GetNumSplits());
        // This counts the common table too, unlike the number of splits above it.
        file.Print("Number of codetables            = %d\n", numSets.size());
        file.Print("Total encoded size (@start)     = %f\n", mStartTotalSize);
        file.Print("Total encoded size (@end)       = %f\n", endSize);
        // The ratio is what remains, not what was saved: 1000 bits reduced to 400 give 40 %, and a
        // lower value is better.
        file.Print("Compression ratio achieved      = %f %%\n", endSize * 100 / mStartTotalSize);
        file.Print("Number of candidates generated  = %lu\n", mPool->GetNumExamined());
        file.Print("Number of candidates rejected   = %lu\n", mPool->GetNumRejected());
        file.Print("Number of candidates accepted   = %lu\n", mPool->GetNumAccepted());
        file.Print("Number of itemsets in CTs       = %lu\n",
                   std::reduce(numSets.begin(), numSets.end()));
        file.Print("Number of itemsets Per CTs      = [%s]\n", Join(numSets, ", "));
        file.Print("Time to compress                = %f seconds\n", CalcCompressionTime());

        const JointSizes& sizes = mModel->GetSizes();
        WriteBlock(file, *mModel, "Code Table", "#Itemsets", sizes.modelCosts, numSets);
        file.Write("\n");
        // The second block takes its sizes from the encoded data per split, where the first took
        // the costs of the tables.
        WriteBlock(file, *mModel, "Database Split", "#Transactions", sizes.dbSizes,
                   CountTransactions(*mModel));
    });
}

}  // namespace kav
