// From an algorithm's name to its compressor. The name also names the code table.

#include "blocks/dwisk/CoverFullAlgo.h"
#include "blocks/dwisk/CoverPartial.h"
#include "blocks/dwisk/ParallelCoverPartial.h"
#include "qtils/Word.h"
#include "zaro/Zaro.h"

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
constexpr std::string_view kParallel = "parallel-";

std::unique_ptr<DwiskAlgo> CreateSequential(const std::string& name, ItemSetType type) {
    for (const auto& [family, make] : kFamilies) {
        if (name.starts_with(family)) return make(name, type);
    }
    return nullptr;
}

/// The names that go to the parallel loop when there is more than one thread.
bool IsParallelByDefault(const std::string& name) {
    return name.starts_with("coverpartial") || name.starts_with("cccoverpartial");
}

}  // namespace

std::unique_ptr<DwiskAlgo> DwiskAlgo::CreateAlgo(const std::string& name, ItemSetType type) {
    if (name.starts_with(kParallel)) {
        if (name != "parallel-coverpartial") return nullptr;
        return CreateOver<ParallelCoverPartial>("coverpartial", type);
    }
    if (name.starts_with(kSingle)) return CreateSequential(name.substr(kSingle.size()), type);
    if (Zaro::sNumThreads > 1 && IsParallelByDefault(name)) {
        return CreateOver<ParallelCoverPartial>(name, type);
    }
    return CreateSequential(name, type);
}

std::string DwiskAlgo::DescribeUnknownName(const std::string& name) {
    std::string context = AllowedWords(kFamilies, "algo", name);
    return context.append(", or a code table's name that begins with one; after ").append(kSingle) +
           " too; or parallel-coverpartial";
}

}  // namespace kav
