// Setting a compressor up, and the words for its settings.

#include "blocks/dwisk/DwiskAlgo.h"

#include <omp.h>

#include <utility>

#include "qtils/Word.h"
#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr Word<PruneStrategy> kPruneStrategies[] = {
    {"nop", PruneStrategy::None},
    {"pop", PruneStrategy::PostAccept},
    {"pre", PruneStrategy::PreAccept},
    {"post", PruneStrategy::Sanitize},
};

constexpr Word<PruneStrategy> kPruneStrategyNames[] = {
    {"no-prune", PruneStrategy::None},
    {"post-accept-prune", PruneStrategy::PostAccept},
    {"pre-accept-prune", PruneStrategy::PreAccept},
    {"offline sanitize", PruneStrategy::Sanitize},
};

constexpr Word<ReportType> kReportTypes[] = {
    {"all", ReportType::All},
    {"ct", ReportType::Snapshot},
    {"stats", ReportType::Line},
    {"none", ReportType::None},
};

}  // namespace

DwiskAlgo::DwiskAlgo(std::unique_ptr<CodeTable> table)
    : mStartWallTime(omp_get_wtime()), mCT(std::move(table)) {}

void DwiskAlgo::CheckSettings(PruneStrategy strategy) const {
    if (strategy != PruneStrategy::PreAccept) return;
    if (const std::optional<Failure> refusal = mCT->PrePruningRefusal()) throw *refusal;
}

Failure DwiskAlgo::PrePruningRefusal(std::string context) {
    return Failure("Pre-pruning not supported.", std::move(context));
}

PruneStrategy DwiskAlgo::StringToPruneStrategy(std::string_view word) {
    if (const auto strategy = FindWord(kPruneStrategies, word)) return *strategy;
    throw OperationFailure("StringToPruneStrategy", Format("Unknown Pruning Strategy: %s", word),
                           AllowedWords(kPruneStrategies, "prunestrategy", word));
}

std::string DwiskAlgo::PruneStrategyToString(PruneStrategy strategy) {
    return std::string(TextOf(kPruneStrategies, strategy, kPruneStrategies[0].text));
}

std::string DwiskAlgo::PruneStrategyToName(PruneStrategy strategy) {
    return std::string(TextOf(kPruneStrategyNames, strategy, kPruneStrategyNames[0].text));
}

ReportType DwiskAlgo::StringToReportType(std::string_view word, std::string_view key) {
    if (const auto type = FindWord(kReportTypes, word)) return *type;
    throw OperationFailure("StringToReportType", Format("Unknown report type: %s", word),
                           AllowedWords(kReportTypes, key, word));
}

void DwiskAlgo::UseThisStuff(Database& db, ItemSetCollection& isc, ItemSetType type,
                             CTInitType init, bool fastOccs) {
    mDb = &db;
    mIsc = &isc;
    mNumCandidates = isc.GetNumItemSets();
    if (!mCT) return;
    mCT->UseThisStuff(db, type, init, isc.GetMaxSetLength(), isc.GetMinSupport());
    mNeedsDBOccs = mCT->NeedsDBOccurrences();
    if (mNeedsDBOccs && fastOccs) db.EnableFastDBOccurences();
}

void DwiskAlgo::SetWriteFiles(bool write) {
    mWriteProgressToDisk = write;
    mWriteCTLogFile = write;
    mWriteReportFile = write;
}

void DwiskAlgo::SetReporting(uint32_t supDelta, uint32_t cndDelta, bool onAccept) {
    mReportSupDelta = supDelta;
    mReportCndDelta = cndDelta;
    mReportOnAccept = onAccept;
}

void DwiskAlgo::SetReportStyle(ReportType sup, ReportType cnd, ReportType acc) {
    mReportSupStyle = sup;
    mReportCndStyle = cnd;
    mReportAccStyle = acc;
}

}  // namespace kav
