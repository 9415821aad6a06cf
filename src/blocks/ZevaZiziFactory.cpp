// From an algorithm's name to a compressor of any family: the family's prefix, an optional hash
// policy, and the name of the code table.

#include <algorithm>
#include <type_traits>

#include "blocks/zeva/MultiPassSearch.h"
#include "blocks/zeva/RaroDU.h"
#include "blocks/zeva/VivuDuvu.h"
#include "blocks/zeva/Zeva.h"
#include "blocks/zeva/ZoruZA.h"
#include "qtils/Word.h"

namespace kav {
namespace {

using AlgoPtr = std::unique_ptr<DwiskAlgo>;

struct Family {
    AlgoPtr (*make)(const std::string& rest, ItemSetType type, const Config& config);
    bool generatesCandidates = false;
};

/// Null when the table does not exist for the representation.
template <class Compressor>
AlgoPtr Make(const std::string& rest, ItemSetType type, const Config& config) {
    HashPolicyType policy{};
    auto table = CodeTable::Create(ZevaZizi::StringToHashPolicyType(rest, policy), type);
    if (!table) return nullptr;
    return std::make_unique<Compressor>(std::move(table), policy, config);
}

AlgoPtr MakeClassic(const std::string& rest, ItemSetType type, const Config&) {
    return DwiskAlgo::CreateAlgo(rest, type);
}

template <class Compressor>
constexpr Family kFamily{Make<Compressor>, std::is_base_of_v<UnionCompressor, Compressor>};

constexpr Word<Family> kFamilies[] = {
    {"dwisk-", {MakeClassic}},    {"dwisk^2-", kFamily<Dwask>}, {"dwask-", kFamily<Dwask>},
    {"dwisk*-", kFamily<Dwosk>},  {"dwosk-", kFamily<Dwosk>},   {"dwisk'-", kFamily<Dwusk>},
    {"dwusk-", kFamily<Dwusk>},   {"zeva-", kFamily<Zeva>},     {"zeva+-", kFamily<VivuDuvu>},
    {"raroDU-", kFamily<RaroDU>}, {"voruDO-", kFamily<RaroDU>}, {"zoruZA-", kFamily<ZoruZA>},
    {"", {MakeClassic}},  // Every other name.
};

const Word<Family>& FamilyOf(std::string_view name) {
    return *std::ranges::find_if(
        kFamilies, [&](const Word<Family>& family) { return name.starts_with(family.text); });
}

}  // namespace

AlgoPtr ZevaZizi::CreateAlgo(const std::string& name, ItemSetType type, const Config& config) {
    const auto& [prefix, family] = FamilyOf(name);
    return family.make(name.substr(prefix.size()), type, config);
}

bool ZevaZizi::GeneratesCandidates(std::string_view name) {
    return FamilyOf(name).value.generatesCandidates;
}

}  // namespace kav
