/*
 * Sets up the greedy variant of the partial cover table from its name and decides how its code
 * lengths are worked out. The name is read into options once; order and overlap go to the base,
 * while the choice of item counts stays here and takes effect when sizes are filled in.
 */
#include "blocks/dwisk/codetable/coverpartial/CPROCodeTable.h"

#include "blocks/dwisk/codetable/Encoder.h"
#include "blocks/dwisk/codetable/SizeSum.h"
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"
#include "qtils/Format.h"
#include "zaro/db/Database.h"

namespace kav {

CPROCodeTable::CPROCodeTable(std::string_view name)
    : CPROCodeTable(ReadCoverOptions(name, GetConfigBaseName(), /*takesItemCount=*/true)) {}

CPROCodeTable::CPROCodeTable(const CoverOptions& options)
    : CPCodeTable(options.order, {.overlap = options.overlap, .greedy = true}),
      itemCountCodes(options.itemCount) {}

std::optional<Failure> CPROCodeTable::CloneRefusal() const {
    return Failure("Clone not implemented!", SingleThreadHint());
}

std::string CPROCodeTable::GetShortName() const {
    return ShortNameOf("cpro", elements.GetOrder(), coverRule.overlap);
}

std::string CPROCodeTable::GetConfigName() const {
    // The length order with both options gives "coverpartial-reorderly-length-ov-ic". The order is
    // written even when it is the default, so a name without one comes back with "-stack".
    return Format("%s-%s%s%s", GetConfigBaseName(), OrderWord(elements.GetOrder()),
                  coverRule.overlap ? kOverlapOption : "", itemCountCodes ? kItemCountOption : "");
}

// The rows are Uint16 whatever type the data has, so the number of codes needs no check against a
// bitmap.
std::unique_ptr<Database> CPROCodeTable::EncodeDB(bool withSingletons,
                                                  const std::string& baseName) {
    return Encoder(*this, coverRule.overlap)
        .EncodeDB(withSingletons, baseName, ItemSetType::Uint16, "CPO");
}

void CPROCodeTable::FillSizes(CoverStats& stats) {
    if (!itemCountCodes) return CPCodeTable::FillSizes(stats);
    SizeSum sum = BeginSizeSum(stats);
    for (const ItemSetPtr& element : elements.GetSets()) {
        // An element that no cover uses is left out of the sum altogether.
        if (element->usageCount == 0) continue;
        // The length comes from the element's share of all items in the database, not from its
        // share of the codes used.
        sum.AddElement(element->usageCount, element->stdLength,
                       CalcCodeLength(element->extraCount, db->GetNumItems()));
    }
    sum.AddItems(alphabetCounts, db->GetStdLengths(), db->GetNumItems());
}

}  // namespace kav
