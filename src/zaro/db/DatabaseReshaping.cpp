/*
 * Changes the form in which the rows are stored. Bin merges equal rows into one with a summed
 * count, and UnBin writes such a row out again as single transactions. Both compose a list of row
 * numbers, let SelectRows rearrange the rows by it and then recount. Transpose instead builds a
 * new database in which rows and items trade places, and leaves this one as it is.
 */
#include <algorithm>
#include <limits>
#include <numeric>

#include "qtils/StringUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {

void Database::Bin() {
    if (rows.empty()) return;
    DetermineAlphabet();
    // The class label breaks ties, so rows with the same items but different labels stay apart.
    const auto precedes = [&](uint32_t a, uint32_t b) {
        const int order = rows[a]->CmpLexicographically(*rows[b]);
        return order != 0 ? order < 0 : GetClassLabel(a) < GetClassLabel(b);
    };
    // As in every sort of item sets, ties come out reversed: a bin has its last row's id.
    RowList sorted(rows.size());
    // Numbers run from last to first and the sort is stable: if rows 0 and 3 are equal, 3 comes
    // first, represents the bin and takes in the count of 0.
    std::iota(sorted.rbegin(), sorted.rend(), 0);
    std::ranges::stable_sort(sorted, precedes);

    RowList bins;
    for (const uint32_t row : sorted) {
        // In sorted order, a row that the last bin does not precede is equal to it. Existing
        // counts are added up, so rows that are already binned can be binned again.
        if (bins.empty() || precedes(bins.back(), row)) {
            bins.push_back(row);
        } else {
            rows[bins.back()]->usageCount += rows[row]->usageCount;
        }
    }
    SelectRows(bins);
    hasBinSizes = mStoresRowCounts = true;
    Recount();
}

void Database::UnBin() {
    if (!hasBinSizes) {
        Print("Warning: Attempt at unbinning a not-binned database.");
        return;
    }
    RowList sources;
    for (uint32_t row = 0; row < GetNumRows(); ++row) {
        // A row with count 3 is listed three times.
        sources.insert(sources.end(), rows[row]->usageCount, row);
    }
    // Checked before anything is rearranged, so a mismatch leaves the database as it was.
    if (sources.size() != numTransactions) {
        throw OperationFailure("Database::UnBin",
                               "transaction counts pre- and post-unbinning don't match.");
    }
    DetermineAlphabet();
    SelectRows(sources);
    for (const ItemSetPtr& row : rows) row->usageCount = 1;
    hasBinSizes = false;
    mStoresRowCounts = true;
    Recount();
}

void Database::Transform(std::string_view words) {
    // Words are carried out from left to right, and unknown ones are ignored.
    for (const std::string& word : StringUtils::Tokenize(words, ",")) {
        if (word == "bin") Bin();
        if (word == "unbin") UnBin();
    }
}

void Database::MultiplyCounts(uint32_t factor) {
    if (factor == 0) throw Failure("Counts cannot be multiplied by 0.");
    // The product is formed in 64 bits and checked before any count is touched.
    numTransactions = CheckedTransactions(uint64_t{numTransactions} * factor);
    for (const ItemSetPtr& row : rows) row->usageCount *= factor;
    for (auto& [item, count] : alphabet) count *= factor;
    numItems *= factor;
    stdDbSize *= factor;
    hasBinSizes = true;
}

void Database::SortWithinRows() {
    for (const ItemSetPtr& row : rows) row->Sort();
}

std::unique_ptr<Database> Database::Transpose() const {
    // Row numbers become items, so they have to fit in the type of an item.
    if (rows.size() > std::numeric_limits<Item>::max()) {
        throw Failure("Database::Transpose -- Number of rows too large (>65k) to be transposed");
    }
    PrintAbove(0, " * Transposing:\t\tworking on it...");
    std::vector<std::vector<Item>> holders(GetAlphabetBound());
    for (uint32_t row = 0; row < GetNumRows(); ++row) {
        // Rows are visited in ascending order, so each list of holders comes out sorted.
        for (const Item item : rows[row]->GetValues()) holders.at(item).push_back(row);
    }
    ItemSetList itemRows;
    // Each item of the alphabet gives a row, even one with count 0. The new rows are numbered by
    // position: with alphabet {2, 5}, item 2 becomes row 0 and item 5 row 1. Bin counts are not
    // carried over.
    for (const auto& [item, count] : alphabet) {
        itemRows.push_back(ItemSet::Create(ItemSetType::Uint16, holders[item], rows.size(),
                                           {.usageCount = 1, .support = 1}));
    }
    PrintAbove(0, "\r * Transposing:\t\tdone\t\t\t\t\n\n");
    auto transposed = std::make_unique<Database>(ItemSetType::Uint16, std::move(itemRows));
    transposed->ComputeEssentials();
    return transposed;
}

}  // namespace kav
