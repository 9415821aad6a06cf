/*
 * Turns a table name into an ordered cover rule, and a covered database into one whose items are
 * the codes. The constructors delegate in turn: the name is read into options, which then give the
 * base its order and overlap. Encoding uses that same overlap rule, so its rows follow the table's
 * own way of covering.
 */
#include "blocks/dwisk/codetable/coverpartial/CPOCodeTable.h"

#include "blocks/dwisk/codetable/Encoder.h"
#include "blocks/dwisk/codetable/coverpartial/OrderWords.h"
#include "zaro/db/Database.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {

CPOCodeTable::CPOCodeTable(std::string_view name) : CPOCodeTable(name, GetConfigBaseName()) {}

CPOCodeTable::CPOCodeTable(std::string_view name, std::string_view baseName)
    : CPOCodeTable(ReadCoverOptions(name, baseName, /*takesItemCount=*/false)) {}

CPOCodeTable::CPOCodeTable(const CoverOptions& options)
    : CPCodeTable(options.order, {.overlap = options.overlap}) {}

std::optional<Failure> CPOCodeTable::CloneRefusal() const {
    return NotImplemented("Clone", SingleThreadHint());
}

std::string CPOCodeTable::ShortName(std::string_view prefix) const {
    return ShortNameOf(prefix, elements.GetOrder(), coverRule.overlap);
}

std::unique_ptr<Database> CPOCodeTable::EncodeDB(bool withSingletons, const std::string& baseName) {
    Encoder encoder(*this, coverRule.overlap);
    // Each code becomes an item of the result, so with more codes than a 128-bit bitmap has places
    // the rows take Uint16 instead.
    const bool outgrowsBitmaps =
        dataType == ItemSetType::BM128 && encoder.GetNumCodes() > Bitmap128::kCapacity;
    std::unique_ptr<Database> encoded = encoder.EncodeDB(
        withSingletons, baseName, outgrowsBitmaps ? ItemSetType::Uint16 : dataType, "CPO");
    encoded->ComputeEssentials();
    encoded->SetAlphabetSize(encoder.GetNumCodes());

    ItemSetList columns;
    for (const Code& code : GetCodes()) columns.push_back(code.set->Clone());
    // The table keeps its element sets, hence the clones above; the singletons are made for this
    // call and can be moved.
    for (ItemSetPtr& singleton : MakeSingletons()) columns.push_back(std::move(singleton));
    encoded->SetColumnDefinition(std::move(columns));
    return encoded;
}

}  // namespace kav
