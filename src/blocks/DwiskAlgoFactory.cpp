// From an algorithm's name to its compressor. The name also names the code table.

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/dwisk/CoverPartial.h"

namespace kav {
namespace {

/// Null when that table does not exist for the representation.
template <class Compressor>
std::unique_ptr<DwiskAlgo> CreateOver(const std::string& tableName, ItemSetType type) {
    std::unique_ptr<CodeTable> table = CodeTable::Create(tableName, type);
    if (!table) return nullptr;
    return std::make_unique<Compressor>(std::move(table));
}

std::unique_ptr<DwiskAlgo> CreateSequential(const std::string& name, ItemSetType type) {
    if (name.starts_with("coverfull")) return CreateOver<CoverFullAlgo>(name, type);
    for (const std::string_view family : {"coverpartial", "ccoverpartial", "cccoverpartial"}) {
        if (name.starts_with(family)) return CreateOver<CoverPartial>(name, type);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<DwiskAlgo> DwiskAlgo::CreateAlgo(const std::string& name, ItemSetType type) {
    constexpr std::string_view kSingle = "single-";
    if (name.starts_with(kSingle)) return CreateSequential(name.substr(kSingle.size()), type);
    return CreateSequential(name, type);
}

}  // namespace kav
