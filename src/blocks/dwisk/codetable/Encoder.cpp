/*
 * Turns rows into lists of code numbers, where an element's number is its place in cover order and
 * an item's number is the count of elements plus the item. The constructor takes the element list
 * once, and both covering and numbering rest on that list. `EncodeDB` passes the rows of the
 * table's database through `EncodeRow`, builds a new database from the results and, given a base
 * name, also writes the covers in readable form.
 */
#include "blocks/dwisk/codetable/Encoder.h"

#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {

Encoder::Encoder(CodeTable& table, bool overlap)
    : mTable(table),
      mElements(table.GetItemSetList()),
      mCoverer(table.GetDatabase().GetDataType(), {.overlap = overlap}) {
    // Code numbers are stored as `Item`, so the limit is checked here, before `EncodeRow` casts
    // any position to that type.
    if (GetNumCodes() > kMaxAlphabetSize) {
        throw OperationFailure("EncodeDB", "There are more codes than item numbers.",
                               Format("%lu codes", GetNumCodes()));
    }
}

size_t Encoder::GetNumCodes() const {
    return mElements.size() + mTable.GetDatabase().GetAlphabetSize();
}

// With 3 elements, a row covered by element 1 and the items 0 and 4 becomes 1, 3, 7. Without
// singletons only 1 remains, and a row that no element covers becomes an empty list.
std::vector<Item> Encoder::EncodeRow(const ItemSet& row, bool withSingletons) {
    const RowCodes& cover = mCoverer.Cover(row, mElements);
    std::vector<Item> codes;
    for (const auto& use : cover.elements) codes.push_back(static_cast<Item>(use.position));
    if (!withSingletons) return codes;
    for (const Item item : cover.items) codes.push_back(static_cast<Item>(mElements.size() + item));
    return codes;
}

std::unique_ptr<Database> Encoder::EncodeDB(bool withSingletons, const std::string& baseName,
                                            ItemSetType type, const std::string& method) {
    PrintAbove(0, " * Encoding database%s...\r", method.empty() ? "" : " with " + method);
    const Database& db = mTable.GetDatabase();
    ItemSetList rows;
    for (const ItemSetPtr& row : db.GetRows()) {
        // The alphabet size is that of all codes, even when singletons are left out. The bin count
        // is carried over, so the new row weighs as much as the old one.
        rows.push_back(ItemSet::Create(type, EncodeRow(*row, withSingletons), GetNumCodes(),
                                       {.usageCount = row->usageCount, .support = 1}));
    }
    // Has to come before the rows are moved into the new database, which leaves the list without
    // them.
    if (!baseName.empty()) WriteEncoded(rows, baseName + ".encoded");
    PrintAbove(0, " * Encoding:\t\tdone%s\n\n", method.empty() ? "" : " (used " + method + ")");
    return std::make_unique<Database>(type, std::move(rows), db.HasBinSizes());
}

void Encoder::WriteEncoded(const ItemSetList& rows, const std::string& path) const {
    TryWriteFile(path, [&](FileWriter& file) {
        file.Print("algo=%s\n", mTable.GetShortName());
        for (const ItemSetPtr& row : rows) {
            for (const Item code : row->GetValues()) {
                if (code >= mElements.size()) {
                    // Undoes the shift of `EncodeRow`: with 3 elements, code 7 is printed as item
                    // 4.
                    file.Print("{%d} ", code - mElements.size());
                    continue;
                }
                const ItemSet& element = *mElements[code];
                file.Print("{%s (%u/%u)} ", element.ToString(), element.usageCount,
                           element.support);
            }
            file.Write("\n");
        }
    });
}

}  // namespace kav
