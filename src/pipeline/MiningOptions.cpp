#include "pipeline/MiningOptions.h"

#include "qtils/Config.h"
#include "qtils/Word.h"
#include "zaro/isc/IscFile.h"

namespace kav {
namespace {

constexpr Word<IfMined> kIfMined[] = {
    {"keep", IfMined::Keep}, {"store", IfMined::Store}, {"zap", IfMined::Zap}};

/// Absent or empty, it keeps the collection.
IfMined ReadIfMined(const Config& config) {
    const auto word = config.Read<std::string>("iscifmined", "");
    if (word.empty()) return IfMined::Keep;
    return RequireWord(kIfMined, word, "iscifmined", "Unknown iscifmined: ");
}

/// Absent or empty, binary. A word that names no type is None here: it matters only where a
/// collection is mined, and `CheckStoreType` refuses it there.
IscFileType ReadStoreType(const Config& config) {
    const auto word = config.Read<std::string>("iscStoreType", "");
    return word.empty() ? IscFileType::Binary : IscFile::ExtToType(word);
}

}  // namespace

MiningOptions MiningOptions::Read(const Config& config) {
    return Read(config, ReadIfMined(config));
}

MiningOptions MiningOptions::Read(const Config& config, IfMined ifMined) {
    return {
        .ifMined = ifMined, .storeType = ReadStoreType(config), .chunkType = ReadChunkType(config)};
}

IscFileType MiningOptions::ReadChunkType(const Config& config) {
    return IscFile::RequireWrittenType(config.Read<std::string>("iscChunkType", ""), "iscChunkType")
        .value_or(IscFileType::Binary);
}

void MiningOptions::CheckStoreType(const Config& config) {
    IscFile::RequireWrittenType(config.Read<std::string>("iscStoreType", ""), "iscStoreType");
}

std::string ReadCollectionName(const Config& config) {
    std::string name = config.Read<std::string>("iscname", "");
    if (!name.empty()) return name;
    // A collection may be described by its parts instead; with neither, the name is missing.
    if (!config.KeyExists("iscname") && !config.KeyExists("isctype")) {
        throw Config::key_not_found("iscname");
    }
    name = "dummy-" + config.Read<std::string>("isctype") + "-";
    name += config.Read<std::string>("iscminsup");
    return name + config.Read<std::string>("iscorder");
}

}  // namespace kav
