#include "pipeline/MiningOptions.h"

#include "qtils/Config.h"
#include "qtils/Word.h"
#include "zaro/isc/IscFile.h"

namespace kav {
namespace {

constexpr Word<IfMined> kIfMined[] = {{"store", IfMined::Store}, {"zap", IfMined::Zap}};

IscFileType ReadFileType(const Config& config, std::string_view key) {
    return IscFile::ExtToType(config.Read<std::string>(key, "bisc"));
}

}  // namespace

MiningOptions MiningOptions::Read(const Config& config) {
    const auto ifMined = config.Read<std::string>("iscifmined", "");
    return {.ifMined = FindWord(kIfMined, ifMined).value_or(IfMined::Keep),
            .storeType = ReadFileType(config, "iscStoreType"),
            .chunkType = ReadFileType(config, "iscChunkType")};
}

std::string ReadCollectionName(const Config& config) {
    std::string name = config.Read<std::string>("iscname", "");
    if (!name.empty()) return name;
    name = "dummy-" + config.Read<std::string>("isctype") + "-";
    name += config.Read<std::string>("iscminsup");
    return name + config.Read<std::string>("iscorder");
}

}  // namespace kav
