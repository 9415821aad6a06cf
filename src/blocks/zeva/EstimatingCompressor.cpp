/*
 * Takes one candidate union at a time through a trial in the code table, and supplies the ids,
 * singletons and estimator for ranking candidates. UseThisStuff comes first: it checks the table
 * and the database, loads them and resets the ids. After that, each Test leaves a change pending
 * in the table, which Keep or Reject must settle before the next Test. The log, if open, gets one
 * line per decision.
 */
#include "blocks/zeva/EstimatingCompressor.h"

#include <algorithm>

#include <fmt/format.h>

#include "qtils/logger/Logger.h"
#include "zaro/db/Database.h"

namespace kav {

void EstimatingCompressor::UseThisStuff(Database& db, ItemSetCollection& isc, ItemSetType type,
                                        CTInitType init, bool fastOccs) {
    // Both checks come before the base class takes the database, so unsuitable input fails before
    // anything is set up.
    CheckTable();
    CheckDatabase(db);
    UnionCompressor::UseThisStuff(db, isc, type, init, fastOccs);
    mCoUsage = CoUsage(db.GetNumRows());
    // Ids of elements begin after those of the items: with 100 items, the first element that is
    // kept gets 100.
    mNextId = static_cast<uint32_t>(db.GetAlphabetSize());
}

void EstimatingCompressor::CheckSettings(PruneStrategy strategy) const {
    UnionCompressor::CheckSettings(strategy);
    CheckTable();
}

void EstimatingCompressor::CheckDatabase(const Database& db) const {
    if (db.HasBinSizes()) {
        throw OperationFailure("UseThisStuff",
                               "This compressor cannot work on a binned database; unbin it first.",
                               "database " + db.GetName());
    }
}

void EstimatingCompressor::CheckTable() const {
    const std::vector<std::string_view> suitable = GetSuitableTables();
    // The name must match an entry of the derived class's list exactly.
    if (std::ranges::find(suitable, mCT->GetConfigName()) == suitable.end()) {
        throw OperationFailure("UseThisStuff",
                               fmt::format("The code table {} does not keep the usage rows that "
                                           "this compressor reads; use {}.",
                                           mCT->GetConfigName(), fmt::join(suitable, " or ")),
                               fmt::format("code table {}; allowed: {}", mCT->GetConfigName(),
                                           fmt::join(suitable, ", ")));
    }
}

ItemSetList EstimatingCompressor::MakeSingletons() const {
    ItemSetList singletons = mCT->GetSingletonList();
    // The id doubles as the item number, which keeps singletons apart from elements, whose ids
    // start at the alphabet size.
    for (const ItemSetPtr& singleton : singletons) {
        const Item item = singleton->GetLastItem();
        singleton->id = item;
        singleton->stdLength = mCT->GetStdLength(item);
        singleton->SetDBOccurrence(mDb->GetOccurrenceList(item));
    }
    return singletons;
}

GainEstimator EstimatingCompressor::MakeEstimator() const {
    // The estimator receives the totals by value, so it describes the table at this moment and has
    // to be made anew once the table changes. Items count as codes even when unused.
    return {mCT->GetCurStats().usgCountSum,
            static_cast<uint32_t>(mCT->GetAlphabetSize()) + mCT->GetNumSets()};
}

void EstimatingCompressor::Test(const ItemSetPtr& candidate, std::string_view negativeSize) {
    AddAndCover(*mCT, candidate, candidate->candidateId, negativeSize);
    // Counted before the verdict, so the first candidate is logged with number 1.
    ++mNumTested;
}

ItemSetList EstimatingCompressor::Keep(ItemSet& candidate, double estimate) {
    // Both sizes are read before Accept, which may prune, so the log shows the effect of the
    // candidate alone.
    const double size = GetSize();
    const double sizeBefore = mCT->GetPrevStats().size;
    // Only candidates that are kept use up an id, so rejections leave no gaps.
    GiveId(candidate);
    ItemSetList pruned = Accept(*mCT);
    Log("Accepted", candidate, size, sizeBefore, estimate);
    return pruned;
}

void EstimatingCompressor::Reject(const ItemSet& candidate, double estimate) {
    // Logged before the rollback, while the current size still includes the candidate.
    Log("Rejected", candidate, GetSize(), mCT->GetPrevStats().size, estimate);
    mCT->RollbackAdd();
}

void EstimatingCompressor::Log(std::string_view verdict, const ItemSet& candidate, double size,
                               double sizeBefore, double estimate) {
    if (!mLogFile.IsOpen()) return;
    // The brackets hold the size with the candidate, the size before it, the estimate and the
    // number of tests so far.
    mLogFile.Print("%s: %s[%.2f, %.2f, %.2f, %d]\n", verdict, Describe(candidate), size, sizeBefore,
                   estimate, mNumTested);
}

void EstimatingCompressor::WarnOfIdleKey(std::string_view key, std::string_view reason) {
    Logger::LogWarning(Format("%s has no effect %s.", key, reason));
}

}  // namespace kav
