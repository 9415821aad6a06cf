/*
 * Builds new databases out of the rows of existing ones. A split selects rows, clones them and
 * hands them to MakePart, so the source is not changed. SetUpPart gives each part the full
 * alphabet and translator of the source, which keeps item codes and standard lengths comparable
 * between parts. Merge works the other way round, with its first database as the model for type,
 * alphabet and translator.
 */
#include <utility>

#include "qtils/ScopedValue.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {

std::unique_ptr<Database> Database::MakePart(ItemSetList partRows) const {
    auto part = std::make_unique<Database>(dataType, std::move(partRows), hasBinSizes);
    SetUpPart(*part);
    return part;
}

// Counts are taken from the part's own rows, so an item that is missing there remains in its
// alphabet with count 0.
void Database::SetUpPart(Database& part) const {
    part.UseAlphabetFrom(*this);
    part.itemTranslator = itemTranslator;
}

// Both ends are included. A range that does not fit gives null instead of an exception, as does
// any range on an empty database.
std::unique_ptr<Database> Database::Subset(uint32_t from, uint32_t to) const {
    if (from > to || to >= GetNumRows()) return nullptr;
    return MakePart(CloneAll(std::span(rows).subspan(from, to - from + 1)));
}

DatabaseList Database::Split(uint32_t count) const {
    if (count == 0) throw Failure("A database cannot be split into 0 parts.");
    // The last part takes the remainder: 10 rows in 3 parts gives 3, 3 and 4, and 2 rows in 3
    // parts gives 0, 0 and 2. Rows are counted here, not transactions.
    const size_t partSize = rows.size() / count;
    DatabaseList parts;
    for (uint32_t part = 0; part < count; ++part) {
        const auto rest = std::span(rows).subspan(part * partSize);
        parts.push_back(MakePart(CloneAll(part + 1 < count ? rest.first(partSize) : rest)));
    }
    return parts;
}

DatabaseList Database::SplitOnItemSet(const ItemSet& set) const {
    const ScopedValue quiet(Zaro::sOutputLevel, 0);
    DatabaseList parts;
    // The order is fixed: first the part without the set, then the part with it.
    for (const bool holds : {false, true}) {
        parts.push_back(
            SelectPart(FindRows([&](uint32_t row) { return rows[row]->IsSubset(set) == holds; })));
    }
    return parts;
}

std::unique_ptr<Database> Database::SelectPart(const RowList& numbers) const {
    return MakePart(CloneRows(numbers));
}

// Gives one part per class, in the order given. A row with two of the class items appears in both
// parts, each time without that part's own item; a row with none appears nowhere.
DatabaseList Database::SplitForClassification(std::span<const Item> classes) const {
    const ScopedValue quiet(Zaro::sOutputLevel, 0);
    DatabaseList parts;
    for (const Item item : classes) {
        ItemSetList members =
            CloneRows(FindRows([&](uint32_t row) { return rows[row]->IsItemInSet(item); }));
        // These are clones, so the rows of this database keep their class item.
        for (const ItemSetPtr& row : members) row->RemoveItemFromSet(item);
        parts.push_back(MakePart(std::move(members)));
    }
    return parts;
}

std::unique_ptr<Database> Database::Merge(std::span<const Database* const> databases) {
    if (databases.empty()) throw Failure("There are no databases to merge.");
    const Database& first = *databases.front();
    ItemSetList allRows;
    bool binned = false;
    for (const Database* db : databases) {
        // One binned source is enough to make the result binned, as its counts have to be kept.
        binned |= db->hasBinSizes;
        for (const ItemSetPtr& row : db->rows) {
            const std::vector<Item> items = row->GetValues();
            // Stops items beyond the first alphabet before a set is built for them. Items that
            // fall in a gap of that alphabet are refused later, by the recount in SetUpPart.
            if (!items.empty() && items.back() >= first.GetAlphabetBound()) {
                throw ItemNotInAlphabet(items.back());
            }
            allRows.push_back(first.CreateItemSet(items, *row));
        }
    }
    auto merged = std::make_unique<Database>(first.dataType, std::move(allRows), binned);
    first.SetUpPart(*merged);
    return merged;
}

std::unique_ptr<Database> Database::Merge(const Database& a, const Database& b) {
    const Database* const both[] = {&a, &b};
    std::unique_ptr<Database> merged = Merge(both);
    merged->hasTransactionIds = a.hasTransactionIds || b.hasTransactionIds;
    return merged;
}

}  // namespace kav
