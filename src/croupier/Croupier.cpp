/*
 * Chooses the miner for a job from a collection tag or from the settings, and gives the behaviour
 * that miners fall back on. A tag decides by its pattern type alone; settings lead to a tag
 * through iscname, unless croupier names the miner outright. Mining to a file passes from the
 * working directory, to a given directory, to the virtual overload with a full path, which does
 * the work. Mining to memory and the callbacks throw here, so a miner that uses them has to
 * override them.
 */
#include "croupier/Croupier.h"

#include "croupier/afopt/AfoptCroupier.h"
#include "croupier/apriori/AprioriCroupier.h"
#include "qtils/Config.h"
#include "qtils/TimeUtils.h"
#include "zaro/Zaro.h"
#include "zaro/isc/IscFile.h"

namespace kav {

std::unique_ptr<Croupier> Croupier::Create(const std::string& tag, std::string_view key) {
    // The type stands between the first two dashes: in "chess-all-2000d" typeStart is 6 and
    // typeEnd is 9, which gives "all". Without any dash, npos + 1 wraps to 0 and the second search
    // fails as well, so such a tag is also refused.
    const size_t typeStart = tag.find('-') + 1;
    const size_t typeEnd = tag.find('-', typeStart);
    if (typeEnd == std::string::npos) {
        throw OperationFailure("Create", "Not an ItemSetCollection name: " + tag);
    }
    if (AprioriCroupier::IsLengthLimited(tag.substr(typeStart, typeEnd - typeStart))) {
        return std::make_unique<AprioriCroupier>(tag, key);
    }
    return std::make_unique<AfoptCroupier>(tag, key);
}

std::unique_ptr<Croupier> Croupier::Create(const Config& config) {
    const auto name = config.Read<std::string>("croupier", "");
    if (name == "fim") return std::make_unique<AfoptCroupier>(config);
    if (!name.empty()) {
        throw OperationFailure("Create", "Cannot create Croupier with that name.",
                               "croupier = " + name + "; allowed: fim");
    }
    if (!config.KeyExists("iscname") && !config.KeyExists("isctype")) {
        throw OperationFailure("Create", "Don't recognize Croupier for this config.",
                               "neither croupier nor iscname is set");
    }
    return Create(config.Read<std::string>("iscname"));
}

// The chunk type falls back on GetStoreType(), which reads mStoreType, so mStoreType must stay
// declared before mChunkType. With neither setting given, mStoreType stays empty and chunks are
// binary; a store type alone sets both.
Croupier::Croupier(const Config& config)
    : mDatabaseName(config.Read<std::string>("dbname", "")),
      // Refused as a compression run refuses it; absent or empty, the miner chooses.
      mStoreType(IscFile::RequireWrittenType(config.Read<std::string>("iscStoreType", ""),
                                             "iscStoreType")),
      mChunkType(
          IscFile::RequireWrittenType(config.Read<std::string>("iscChunkType", ""), "iscChunkType")
              .value_or(GetStoreType())) {}

std::string Croupier::BuildOutputFilename() const {
    return mDatabaseName + "-" + TimeUtils::GetTimeStampString() + ".pat";
}

std::string Croupier::MinePatternsToFile(const Database* db) {
    return MinePatternsToFile(Zaro::sWorkingDir, db);
}

std::string Croupier::MinePatternsToFile(const std::string& dir, const Database* db) {
    // Nothing is put between the two parts, so `dir` must end in a separator.
    const std::string path = dir + BuildOutputFilename();
    if (!MinePatternsToFile(mDatabaseName, path, db)) {
        throw Failure("MineAllPatternsToFile failed.", path);
    }
    return path;
}

ItemSetCollection::Ptr Croupier::MinePatternsToMemory(const Database*) {
    throw OperationFailure("MinePatternsToMemory", CanDealOnline()
                                                       ? "Mine Patterns to Memory not implemented."
                                                       : "Cannot Mine Patterns to Memory");
}

std::string Croupier::GetMergeDirectory() const {
    return mMergeDirectory.value_or(Zaro::sWorkingDir);
}

void Croupier::SetIscProperties(ItemSetCollection&) { throw NotImplemented("SetIscProperties"); }

void Croupier::MinerIsErVolVanCBFunc(ItemSetList) { throw NotImplemented("MinerIsErVolVanCBFunc"); }

void Croupier::MinerIsErMooiKlaarMeeCBFunc(ItemSetList) {
    throw NotImplemented("MinerIsErMooiKlaarMeeCBFunc");
}

void Croupier::HistogramMiningIsHistoryCBFunc(const Histogram&) {
    throw NotImplemented("HistogramMiningIsHistoryCBFunc");
}

}  // namespace kav
