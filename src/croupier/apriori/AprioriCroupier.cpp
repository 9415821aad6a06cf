/*
 * Turns the pattern type into a length limit and runs an AprioriMiner in the steps of online
 * mining. InitOnline creates the miner for one database, so it has to come before MineOnline,
 * which builds the tree, sizes the buffer, passes the sets on and frees the tree. Mining to a file
 * takes the way through memory and writes the finished collection.
 */
#include "croupier/apriori/AprioriCroupier.h"

#include "qtils/Config.h"
#include "qtils/StringUtils.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

constexpr std::string_view kLimitPrefix = "maxlen[";

/// `setting` names what gave the type, for a failure.
uint32_t MaxLengthOf(const std::string& patternType, const std::string& setting) {
    if (patternType == "closed") {
        throw OperationFailure("Configure",
                               "Mining closed itemsets not (yet) supported by this miner.");
    }
    if (!patternType.starts_with(kLimitPrefix)) return AprioriCroupier::kNoMaxLength;
    // The number must close the name: "maxlen[1_0]" would be mined as maxlen[1].
    const auto written = StringUtils::SplitLeadingNumber<uint32_t>(
        std::string_view(patternType).substr(kLimitPrefix.size()));
    // Zero stands for every malformed length as well as for a written 0: "maxlen[3]" gives 3,
    // while "maxlen[3" and "maxlen[0]" both throw below.
    const uint32_t length = written && written->rest == "]" ? written->number : 0;
    if (length == 0) {
        throw OperationFailure("Configure", "Not a maximum length: " + patternType,
                               setting + "; expected a number of at least 1, as in maxlen[3]");
    }
    return length;
}

}  // namespace

bool AprioriCroupier::IsLengthLimited(std::string_view patternType) {
    // At least two characters must follow the prefix of 7: "maxlen[3]" has 9 and passes,
    // "maxlen[]" has 8 and does not. The number itself is checked in MaxLengthOf only.
    return patternType.starts_with(kLimitPrefix) && patternType.size() > kLimitPrefix.size() + 1;
}

AprioriCroupier::AprioriCroupier() { WordProgressLines(); }

AprioriCroupier::AprioriCroupier(const std::string& tag, std::string_view key) : AprioriCroupier() {
    Configure(tag, key);
}

AprioriCroupier::AprioriCroupier(const Config& config)
    : FrequentSetCroupier(config),
      mMaxLength(config.KeyExists("iscname") ? MaxLengthOf(mPatternType, mNameSetting)
                                             : config.Read<uint32_t>("iscmaxlen")) {
    WordProgressLines();
}

void AprioriCroupier::WordProgressLines() {
    mQuietLevel = -1;  // Below every output level.
    mChunkStoredNote = " (gathering more itemsets)";
}

void AprioriCroupier::Configure(const std::string& tag, std::string_view key) {
    FrequentSetCroupier::Configure(tag, key);
    mMaxLength = MaxLengthOf(mPatternType, mNameSetting);
}

bool AprioriCroupier::MinePatternsToFile(const std::string& dbName, const std::string& outFile,
                                         const Database* db) {
    if (db == nullptr && dbName.empty()) {
        throw OperationFailure("MinePatternsToFile", "No database specified.");
    }
    // Merged chunks are named by the tag, and must not replace a collection of that name.
    const ScratchDirectory scratch(GetMergeDirectory());
    SetMergeDirectory(scratch.GetPath());
    // Declared after `scratch`, the collection is destroyed before it, so the directory still
    // exists while the collection is written out.
    const ItemSetCollection::Ptr collection = MinePatternsToMemory(&ProvideDatabase(db, dbName));
    ItemSetCollection::WriteItemSetCollection(*collection, outFile, "", IscFileType::None);
    return true;
}

void AprioriCroupier::InitOnline(const Database& db) {
    // The tree adds 1 to a support for each row, so a row that stands for 5 equal ones would count
    // once.
    if (db.HasBinSizes()) {
        throw OperationFailure("MinePatternsToMemory", "This croupier don't like no binning.",
                               db.GetName() + " is binned; convertdb with dbOutUnbinned unbins it");
    }
    Croupier::InitOnline(db);
    // Replaces the miner of an earlier run. It keeps a reference to `db`, which must live until
    // MineOnline is done.
    mMiner.emplace(db, GetAbsoluteMinSupport(db), mMaxLength);
}

void AprioriCroupier::MineOnline() {
    // Has to come first: GetMaxSetLength gives the number of levels built, which is 0 until now,
    // and the buffer's capacity is computed from it.
    mMiner->BuildTree();
    // The buffer gets what the tree has left of the memory budget.
    const uint32_t setMemUsage = ItemSet::MemUsage(
        mDatabase->GetDataType(), mDatabase->GetAlphabetBound(), GetMaxSetLength());
    mMiner->MineOnline(*this, GetBufferCapacity(setMemUsage));
    mMiner->ChopDownTree();
}

}  // namespace kav
