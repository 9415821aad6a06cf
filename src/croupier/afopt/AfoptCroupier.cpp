/*
 * Runs the AFOPT miner for one job and passes its results to a file, to memory or to a histogram.
 * For a file, patterns are mined into a scratch directory, converted to a sorted collection there
 * and then moved into place. For memory, InitOnline makes a miner whose sink calls back with
 * buffers of sets, and the base class stores or merges them. A histogram run uses a miner with
 * another sink and returns the counts through its own callback. Both online ways share mMiner, so
 * each initialisation replaces the miner of the one before.
 */
#include "croupier/afopt/AfoptCroupier.h"

#include "croupier/afopt/AfoptMiner.h"
#include "croupier/afopt/MemoryOut.h"
#include "qtils/FileUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/isc/IscFile.h"

namespace kav {
namespace {

using Afopt::AfoptMiner;
using Afopt::MineGoal;

/// The collection readers go by a file's extension, so where that names a type it decides.
IscFileType ChooseFileType(const std::string& path, IscFileType storeType) {
    const IscFileType named = IscFile::StringToType(path);
    return named == IscFileType::Text || named == IscFileType::Binary ? named : storeType;
}

}  // namespace

AfoptCroupier::AfoptCroupier() = default;
AfoptCroupier::AfoptCroupier(const std::string& tag, std::string_view key) { Configure(tag, key); }
AfoptCroupier::AfoptCroupier(const Config& config) : FrequentSetCroupier(config) {
    // The base constructor reads the pattern type without judging it, so the check has to follow
    // here.
    RequireMinableType();
}
AfoptCroupier::~AfoptCroupier() = default;

void AfoptCroupier::Configure(const std::string& tag, std::string_view key) {
    // This hides the base method and does not override it; a call through the base class would
    // skip the type check.
    FrequentSetCroupier::Configure(tag, key);
    RequireMinableType();
}

void AfoptCroupier::RequireMinableType() const {
    if (mPatternType != "all" && mPatternType != "closed") {
        // A type of the form maxlen[N] goes to the other miner, so the list holds it too.
        throw Failure(Format("Unknown pattern type: %s (all, cls or closed, or maxlen[N] for the "
                             "sets of at most N items)",
                             mPatternType),
                      mNameSetting + "; allowed pattern types: all, cls, closed, maxlen[N]");
    }
}

std::string AfoptCroupier::GetPatternTypeStr() const {
    return mPatternType == "closed" ? "cls" : mPatternType;
}

bool AfoptCroupier::MinePatternsToFile(const std::string& dbName, const std::string& outFile,
                                       const Database* db) {
    return db ? MyMinePatternsToFile(*db, outFile) : MyMinePatternsToFile(dbName, outFile);
}

bool AfoptCroupier::MyMinePatternsToFile(const std::string& dbName, const std::string& outFile) {
    // An empty name means the database that the tag or the settings named.
    const std::string& name = dbName.empty() ? mDatabaseName : dbName;
    return MyMinePatternsToFile(ProvideDatabase(nullptr, name), outFile);
}

bool AfoptCroupier::MyMinePatternsToFile(const Database& db, const std::string& outFile) {
    PrintAbove(0, "** Creating Frequent Item Set Collection.\n");
    const IscFileType type = ChooseFileType(outFile, GetStoreType());
    const std::string collectionFile = "sorted." + IscFile::TypeToExt(type);
    const std::string patternFile = "mined.fi";

    // The scratch directory is made in the directory of the target, so the final step is a move
    // within one directory tree and a failed run leaves nothing under the target's name.
    const ScratchDirectory scratch(FileUtils::DirName(outFile));
    const std::string& dir = scratch.GetPath();
    // Anything but "all" is mined as closed, which relies on RequireMinableType having refused
    // other types.
    const auto mine = mPatternType == "all" ? AfoptMiner::MineAllPatternsToFile
                                            : AfoptMiner::MineClosedPatternsToFile;
    mine(db, GetAbsoluteMinSupport(db), dir + patternFile);

    // The miner writes sets in the order it finds them; this step sorts them into mOrder and
    // writes the chosen file type. The raw pattern file is removed once it has been used.
    ItemSetCollection::ConvertIscFile(
        dir, patternFile, dir, collectionFile, db,
        {.outType = type, .order = mOrder, .removeInput = true, .assumedType = db.GetDataType()});
    Publish(dir + collectionFile, outFile,
            "AfoptCroupier::MineAllPatternsToFile() -- Error renaming ItemSetCollection file.");
    PrintAbove(0, "** Finished Creating Frequent Item Set Collection\n\n");
    return true;
}

Histogram AfoptCroupier::MineHistogram(const Database* db, bool byLength) {
    // The miner returns nothing itself: during MineOnline its sink calls
    // HistogramMiningIsHistoryCBFunc, which fills mHistogram. That is moved out here, so the
    // croupier keeps no copy.
    InitHistogramMining(ProvideDatabase(db, mDatabaseName), byLength);
    MineOnline();
    return std::move(mHistogram);
}

void AfoptCroupier::InitHistogramMining(const Database& db, bool byLength) {
    // Names the base version on purpose: it only sets mDatabase, whereas the override of this
    // class would make a miner for memory and size its buffer.
    Croupier::InitOnline(db);
    const MineGoal goal = byLength ? MineGoal::LengthHistogram : MineGoal::SupportHistogram;
    mMiner = std::make_unique<AfoptMiner>(db, *this, GetAbsoluteMinSupport(db), mPatternType, goal);
}

void AfoptCroupier::HistogramMiningIsHistoryCBFunc(const Histogram& histogram) {
    mHistogram = histogram;
}

void AfoptCroupier::InitOnline(const Database& db) {
    Croupier::InitOnline(db);
    mMiner = std::make_unique<AfoptMiner>(db, *this, GetAbsoluteMinSupport(db), mPatternType,
                                          MineGoal::Memory);
    // GetMemoryOut reaches through mMiner, so the buffer can be sized only after the miner is
    // made.
    GetMemoryOut().InitBuffer(GetBufferCapacity(ItemSet::MemUsage(db)));
}

void AfoptCroupier::MinerIsErVolVanCBFunc(ItemSetList sets) {
    // Counted before the list is moved away. For 1,000,000 sets this allows 4,000,000 bytes on top
    // of the remaining budget when the buffer is sized again, which happens only after the chunk
    // has been stored.
    const uint64_t freedSlotBytes = 4 * sets.size();
    FrequentSetCroupier::MinerIsErVolVanCBFunc(std::move(sets));
    GetMemoryOut().ResizeBuffer(GetBufferCapacity(ItemSet::MemUsage(*mDatabase), freedSlotBytes));
}

void AfoptCroupier::MineOnline() { mMiner->MineOnline(); }

uint32_t AfoptCroupier::GetMaxSetLength() const { return GetMemoryOut().GetMaxSetLength(); }

Afopt::MemoryOut& AfoptCroupier::GetMemoryOut() const {
    // Holds only for a miner made by InitOnline. With the sink of a histogram run the cast throws
    // std::bad_cast.
    return dynamic_cast<Afopt::MemoryOut&>(mMiner->GetSink());
}

}  // namespace kav
