// From an algorithm's name to its compressor. The name also names the code table.

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/dwisk/CoverPartial.h"
#include "qtils/Word.h"

namespace kav {
namespace {

/// Null when that table does not exist for the representation.
template <class Compressor>
std::unique_ptr<DwiskAlgo> CreateOver(const std::string& tableName, ItemSetType type) {
    std::unique_ptr<CodeTable> table = CodeTable::Create(tableName, type);
    if (!table) return nullptr;
    return std::make_unique<Compressor>(std::move(table));
}

using Maker = std::unique_ptr<DwiskAlgo> (*)(const std::string&, ItemSetType);

/// A name begins with the family's word; the rest of it chooses the code table.
constexpr Word<Maker> kFamilies[] = {
    {"coverfull", CreateOver<CoverFullAlgo>},
    {"coverpartial", CreateOver<CoverPartial>},
    {"ccoverpartial", CreateOver<CoverPartial>},
    {"cccoverpartial", CreateOver<CoverPartial>},
};

constexpr std::string_view kSingle = "single-";

std::unique_ptr<DwiskAlgo> CreateSequential(const std::string& name, ItemSetType type) {
    for (const auto& [family, make] : kFamilies) {
        if (name.starts_with(family)) return make(name, type);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<DwiskAlgo> DwiskAlgo::CreateAlgo(const std::string& name, ItemSetType type) {
    if (name.starts_with(kSingle)) return CreateSequential(name.substr(kSingle.size()), type);
    return CreateSequential(name, type);
}

std::string DwiskAlgo::DescribeUnknownName(const std::string& name) {
    std::string context = AllowedWords(kFamilies, "algo", name);
    return context.append(", or a code table's name that begins with one; after ").append(kSingle) +
           " too";
}

}  // namespace kav
