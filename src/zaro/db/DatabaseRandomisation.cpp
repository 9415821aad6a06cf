/*
 * Randomizes the database in two ways: by shuffling the order of the rows, or by swapping items
 * between rows. SwapRandomise first makes sure that a swap exists and then calls TrySwap until
 * enough have succeeded. A swap keeps the length of both rows and the count of both items, so the
 * alphabet stays valid. Row numbers do change meaning, so both methods end by refreshing the
 * occurrence lists.
 */
#include <algorithm>
#include <numeric>

#include "qtils/RandomUtils.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

/// A swap needs two rows that each hold an item that the other lacks.
bool CanSwap(ItemSetList rows) {
    // Neighbours by length suffice. If each row is within the next, all rows form a chain, as {1},
    // {1, 2}, {1, 2, 3} do, and no pair can swap. If a row is not within its equally long or
    // longer neighbour, each has an item that the other lacks. The list is a copy, so the sort
    // leaves the database's order alone.
    std::ranges::sort(rows, {}, [](const ItemSetPtr& row) { return row->GetLength(); });
    const auto notNested = [](const ItemSetPtr& shorter, const ItemSetPtr& longer) {
        return !longer->IsSubset(*shorter);
    };
    return std::ranges::adjacent_find(rows, notNested) != rows.end();
}

/// A random row that lacks the item; null when the draws run out.
ItemSet* DrawRowWithout(const ItemSetList& rows, Item item) {
    // Draws are with replacement, so null does not prove that each row holds the item; the caller
    // just tries again.
    for (size_t draws = 1; draws <= rows.size(); ++draws) {
        ItemSet& row = *RandomUtils::UniformChoose(rows);
        if (draws < rows.size() && !row.IsItemInSet(item)) return &row;
    }
    return nullptr;
}

void MoveItem(Item item, ItemSet& from, ItemSet& to) {
    from.RemoveItemFromSet(item);
    to.AddItemToSet(item);
}

// Returns false with both rows untouched when the draws lead nowhere. The second row lacks the
// given item, so it cannot be the first row.
bool TrySwap(const ItemSetList& rows, std::vector<Item>& items) {
    ItemSet& first = *RandomUtils::UniformChoose(rows);
    first.GetValuesIn(items);
    if (items.empty()) return false;
    const Item given = RandomUtils::UniformChoose(items);
    ItemSet* second = DrawRowWithout(rows, given);
    if (second == nullptr) return false;

    second->GetValuesIn(items);
    for (size_t draw = 0; draw < items.size(); ++draw) {
        const Item taken = RandomUtils::UniformChoose(items);
        // The first row must lack the item it receives, or it would end up one item shorter.
        if (first.IsItemInSet(taken)) continue;
        MoveItem(given, first, *second);
        MoveItem(taken, *second, first);
        return true;
    }
    return false;
}

}  // namespace

void Database::RandomizeRowOrder(uint32_t seed) {
    // Seed 0 leaves the random generator in its present state.
    if (seed != 0) RandomUtils::Init(seed);
    constexpr int kPasses = 5;
    RowList order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    for (int pass = 0; pass < kPasses; ++pass) {
        for (uint32_t& row : order) std::swap(row, order[RandomUtils::UniformUint32(GetNumRows())]);
    }
    SelectRows(order);
    RefreshOccurrenceLists();
}

void Database::SwapRandomise(uint64_t numSwaps) {
    // Moving an item from a row with count 3 to one with count 1 would lower the item's count by
    // 2.
    if (hasBinSizes) {
        throw OperationFailure("Database::SwapRandomise",
                               "Swaps would change the item counts of a binned database; "
                               "unbin it first.");
    }
    if (!CanSwap(rows)) {
        throw OperationFailure("Database::SwapRandomise", "No swap is possible in this database.",
                               "no two rows each hold an item that the other lacks");
    }
    RandomUtils::InitUnpredictably();
    if (numSwaps == 0) numSwaps = numItems;
    constexpr uint64_t kProgressLines = 1000;
    // The added 1 keeps the interval above 0, and so the modulo defined, for fewer than 1000
    // swaps.
    const uint64_t progressInterval = numSwaps / kProgressLines + 1;
    std::vector<Item> scratch;
    for (uint64_t done = 0; done < numSwaps; ++done) {
        if (done % progressInterval == 0) {
            PrintAbove(2, " * Swapping databases:\t\t%d/%d\r", done, numSwaps);
        }
        // The loop can count on a swap being there: the two rows of the previous swap could always
        // swap back.
        while (!TrySwap(rows, scratch)) {
        }
    }
    RefreshOccurrenceLists();
}

}  // namespace kav
