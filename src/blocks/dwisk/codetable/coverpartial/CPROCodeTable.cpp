#include "blocks/dwisk/codetable/coverpartial/CPROCodeTable.h"

#include "blocks/dwisk/codetable/Encoder.h"
#include "blocks/dwisk/codetable/SizeSum.h"
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"
#include "qtils/Format.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

constexpr const char* kItemCountOption = "-ic";

std::string_view OptionsOf(std::string_view name) {
    return name.substr(
        std::min(name.size(), std::string_view(CPROCodeTable::GetConfigBaseName()).size()));
}

bool HasOption(std::string_view name, std::string_view option) {
    return OptionsOf(name).find(option) != std::string_view::npos;
}

}  // namespace

CPROCodeTable::CPROCodeTable(std::string_view name)
    : CPCodeTable(OrderAmong(OptionsOf(name)),
                  {.overlap = HasOption(name, kOverlapOption), .greedy = true}),
      itemCountCodes(HasOption(name, kItemCountOption)) {}

std::optional<Failure> CPROCodeTable::CloneRefusal() const {
    return Failure("Clone not implemented!", SingleThreadHint());
}

std::string CPROCodeTable::GetShortName() const {
    return ShortNameOf("cpro", elements.GetOrder(), coverRule.overlap);
}

std::string CPROCodeTable::GetConfigName() const {
    return Format("%s-%s%s%s", GetConfigBaseName(), OrderWord(elements.GetOrder()),
                  coverRule.overlap ? kOverlapOption : "", itemCountCodes ? kItemCountOption : "");
}

std::unique_ptr<Database> CPROCodeTable::EncodeDB(bool withSingletons,
                                                  const std::string& baseName) {
    return Encoder(*this, coverRule.overlap)
        .EncodeDB(withSingletons, baseName, ItemSetType::Uint16, "CPO");
}

void CPROCodeTable::FillSizes(CoverStats& stats) {
    if (!itemCountCodes) return CPCodeTable::FillSizes(stats);
    SizeSum sum = BeginSizeSum(stats);
    for (const ItemSetPtr& element : elements.GetSets()) {
        if (element->usageCount == 0) continue;
        sum.AddElement(element->usageCount, element->stdLength,
                       CalcCodeLength(element->extraCount, db->GetNumItems()));
    }
    sum.AddItems(alphabetCounts, db->GetStdLengths(), db->GetNumItems());
}

}  // namespace kav
