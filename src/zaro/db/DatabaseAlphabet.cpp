/*
 * Counts how often each item occurs in the rows and keeps the alphabet, the row count per item and
 * what hangs on them in step. Recount is the hub: DetermineAlphabet and ReplaceAlphabet both end
 * up there, and it tallies, checks and then commits. ReplaceAlphabet adds the refitting of item
 * sets and translator when the bound of the alphabet moves. It leaves the standard lengths alone,
 * so SetAlphabetSize and UseAlphabetFrom set those afterwards. SetAlphabet skips all this and
 * takes its counts as given, without a look at the rows.
 */
#include <algorithm>
#include <utility>

#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/itemstructs/Bitmap128.h"

namespace kav {
namespace {

/// The largest item of the rows plus one.
size_t BoundOf(const ItemSetList& rows) {
    // Rows {1, 4} and {2} give 5. Empty rows are skipped since they have no last item, so a list
    // without items gives 0.
    size_t bound = 0;
    for (const ItemSetPtr& row : rows) {
        if (row->GetLength() > 0) bound = std::max<size_t>(bound, row->GetLastItem() + 1);
    }
    return bound;
}

/// Gives the codes that a grown alphabet adds values that no other code has.
ItemTranslator Extended(const ItemTranslator& translator, size_t numCodes) {
    std::vector<Item> values = translator.GetValues();
    std::vector<bool> taken(kMaxAlphabetSize);
    for (const Item value : values) taken[value] = true;
    // The search starts at the largest value in use, which is taken, so new codes continue above
    // it: values {7, 3} grown to 4 codes become {7, 3, 8, 9}. Existing codes keep their place and
    // value.
    Item value = values.empty() ? 0 : std::ranges::max(values);
    for (; values.size() < numCodes; ++value) {
        if (!taken[value]) values.push_back(value);
    }
    return ItemTranslator(std::move(values));
}

}  // namespace

Failure ItemNotInAlphabet(size_t item) {
    return Failure("Item not in alphabet!", Format("item %d", item));
}

// Fills in what is missing and leaves the rest, so standard lengths that were set earlier survive.
// Counting a new alphabet already raises maxSetLength; the last step serves a database whose
// alphabet was there before.
void Database::ComputeEssentials() {
    DetermineAlphabet();
    if (stdLengths.empty()) ComputeStdLengths();
    if (maxSetLength == 0) DetermineMaxSetLength();
}

// Returns whether it had to count. The first pass finds out which items occur at all, and Recount
// does the real counting: rows {0, 2} and {2} give an alphabet of 0 and 2, without 1.
bool Database::DetermineAlphabet() {
    if (!alphabet.empty()) return false;
    PrintAbove(2, "Database :: Determining alphabet ... ");
    std::vector<uint32_t> holders(BoundOf(rows));
    for (const ItemSetPtr& row : rows) row->IncrementValues(holders, 1);
    Alphabet items;
    for (size_t item = 0; item < holders.size(); ++item) {
        if (holders[item] > 0) items.emplace_hint(items.end(), item, 0);
    }
    Recount(std::move(items));
    mStoresRowCounts = true;
    return true;
}

// Recounts over the items already in the alphabet, so an item that has vanished from the rows
// stays in it with count 0 and the bound does not move.
void Database::CountAlphabet(bool countRows) {
    ReplaceAlphabet(alphabet);
    mStoresRowCounts |= countRows;
}

// Starts from 0 so that the maximum can also fall; Recount can just raise it.
void Database::DetermineMaxSetLength() {
    maxSetLength = 0;
    for (const ItemSetPtr& row : rows) maxSetLength = std::max(maxSetLength, row->GetLength());
}

// Counts the given items in the rows. An item in one row with usageCount 3 adds 3 to its count but
// 1 to its holders. A row item outside the given alphabet makes it throw, and as that is checked
// before any member is assigned, the database then stays as it was.
void Database::Recount(Alphabet items) {
    const size_t bound = items.empty() ? 0 : items.rbegin()->first + 1;
    // The arrays span the rows as well as the alphabet, so that an item beyond the alphabet can be
    // tallied and reported instead of being written out of range.
    std::vector<uint32_t> counts(std::max(bound, BoundOf(rows)));
    std::vector<uint32_t> holders(counts.size());
    for (const ItemSetPtr& row : rows) {
        row->IncrementValues(counts, row->usageCount);
        row->IncrementValues(holders, 1);
    }

    // What is still above 0 once the alphabet's own items are cleared belongs to items that the
    // rows hold but the alphabet lacks; the lowest of them is reported.
    std::vector<uint32_t> strays = holders;
    for (auto& [item, count] : items) {
        count = counts[item];
        strays[item] = 0;
    }
    const auto stray = std::ranges::find_if(strays, [](uint32_t count) { return count > 0; });
    if (stray != strays.end()) throw ItemNotInAlphabet(stray - strays.begin());

    CountTotals();
    alphabet = std::move(items);
    alphabetNumRows = std::move(holders);
    for (const ItemSetPtr& row : rows) maxSetLength = std::max(maxSetLength, row->GetLength());
    // The lists are sized by alphabetNumRows, so this has to follow its assignment.
    RefreshOccurrenceLists();
}

void Database::ReplaceAlphabet(Alphabet items) {
    if (dataType == ItemSetType::BM128 && items.lower_bound(Bitmap128::kCapacity) != items.end()) {
        throw Failure("The alphabet does not fit in 128-bit bitmaps.", "use datatype = uint16");
    }
    PrintAbove(2, " * Counting alphabet:\tin progress...");
    // Has to be read before Recount puts the new alphabet in place.
    const size_t oldBound = GetAlphabetBound();
    Recount(std::move(items));
    if (GetAlphabetBound() != oldBound) FitSetsToAlphabet();
    // The translator can grow but does not shrink: after a smaller alphabet its surplus codes
    // remain.
    if (itemTranslator && GetAlphabetBound() > oldBound) {
        itemTranslator = Extended(*itemTranslator, GetAlphabetBound());
    }
    PrintAbove(2, "\b\b\b\b\b\b\b\b\b\b\b\b\b\bdone            \n");
}

// Column definitions may name items that the alphabet has lost, so these are filtered out. The
// rows need no filter, because Recount has already refused any row item outside the alphabet.
void Database::FitSetsToAlphabet() {
    for (ItemSetPtr& column : columnDefinition) {
        std::vector<Item> items = column->GetValues();
        std::erase_if(items, [&](Item item) { return !alphabet.contains(item); });
        column = CreateItemSet(items, *column);
    }
    // Only word bitmaps are sized by the alphabet.
    if (dataType != ItemSetType::BAI32) return;
    for (ItemSetPtr& row : rows) row = CreateItemSet(row->GetValues(), *row);
}

void Database::FillAlphabetGaps() {
    const size_t bound = GetAlphabetBound();
    // Keys are distinct and below the bound, so equal sizes mean that there are no gaps. An
    // alphabet of 0 and 3 gains 1 and 2 with count 0, while existing counts stay.
    if (alphabet.size() == bound) return;
    for (size_t item = 0; item < bound; ++item) alphabet.try_emplace(static_cast<Item>(item), 0);
    // Without the correction, an item of count 0 already has its length: 0.
    if (stdLaplace) RecomputeStdLengthsQuietly();
}

void Database::SetAlphabet(Alphabet counts) {
    alphabet = std::move(counts);
    numItems = 0;
    for (const auto& [item, count] : alphabet) numItems += count;
    mStoresRowCounts = true;
}

size_t Database::GetRowsBound() const { return BoundOf(rows); }

// Makes the alphabet exactly 0 to size - 1. A row that holds a larger item makes the recount
// throw.
void Database::SetAlphabetSize(size_t size) {
    if (size > kMaxAlphabetSize) {
        throw Failure(
            Format("An alphabet holds at most %d items, not %d.", kMaxAlphabetSize, size));
    }
    Alphabet items;
    for (size_t item = 0; item < size; ++item) items.emplace_hint(items.end(), item, 0);
    ReplaceAlphabet(std::move(items));
    ComputeStdLengths();
}

// Takes over which items there are, not their counts, which come from the rows here. With copied
// lengths, an item that is absent here can still have a code length.
void Database::UseAlphabetFrom(const Database& other, bool copyStdLengths) {
    ReplaceAlphabet(other.alphabet);
    if (copyStdLengths) {
        stdLengths = other.stdLengths;
    } else {
        ComputeStdLengths();
    }
}

ItemSetList Database::GetAlphabetSets() const {
    ItemSetList singletons;
    singletons.reserve(alphabet.size());
    for (const auto& [item, count] : alphabet) {
        singletons.push_back(CreateItemSet(
            std::span(&item, 1), {.usageCount = count, .support = alphabetNumRows[item]}));
    }
    return singletons;
}

}  // namespace kav
