/*
 * Swaps the items of a database for the codes of its translator and back, building a translator
 * ranked by count when there is none. Both directions hand a mapping to RecodeItems, which
 * rebuilds rows, columns and classes, and then refresh the counts, the sets and the standard
 * lengths in that order. The way back throws before anything changes if no translator is set.
 */
#include <algorithm>
#include <utility>

#include "zaro/db/Database.h"

namespace kav {

ItemTranslator Database::BuildItemTranslator() const {
    std::vector<std::pair<uint32_t, Item>> ranking;
    for (const auto& [item, count] : alphabet) ranking.emplace_back(count, item);
    // A class missing from the alphabet gets count 0, so it ranks last but still has a code when
    // the class definition is recoded.
    for (const Item item : classDefinition) {
        if (!alphabet.contains(item)) ranking.emplace_back(0, item);
    }
    // Highest count first and, on equal counts, the larger item first: counts 3:5, 7:5 and 9:8
    // give the values 9, 7, 3.
    std::ranges::sort(ranking, std::greater());
    std::vector<Item> values;
    for (const auto& [count, item] : ranking) values.push_back(item);
    return ItemTranslator(std::move(values));
}

void Database::TranslateForward() {
    if (!itemTranslator) itemTranslator = BuildItemTranslator();
    RecodeItems([&](Item value) { return itemTranslator->GetCode(value); });

    // Only what occurs stays in the alphabet, and the classes, which may have become labels.
    alphabet.clear();
    DetermineAlphabet();
    for (const Item item : classDefinition) alphabet.try_emplace(item, 0);
    Recount();
    FitSetsToAlphabet();
    RecomputeStdLengthsQuietly();
}

void Database::TranslateBackward() {
    if (!itemTranslator) throw Failure("Unable to translate backward without valid ItemTranslator");
    Alphabet values;
    for (const auto& [code, count] : alphabet) values[itemTranslator->GetValue(code)] = count;
    RecodeItems([&](Item code) { return itemTranslator->GetValue(code); });
    Recount(std::move(values));
    FitSetsToAlphabet();
    RecomputeStdLengthsQuietly();
}

void Database::RecodeItems(const std::function<Item(Item)>& recode) {
    const auto recodeAll = [&](std::vector<Item> items) {
        std::ranges::transform(items, items.begin(), recode);
        return items;
    };
    const auto recodeSets = [&](const ItemSetList& sets) {
        ItemSetList recoded;
        recoded.reserve(sets.size());
        for (const ItemSetPtr& set : sets) {
            const std::vector<Item> items = recodeAll(set->GetValues());
            // The bound is one past the largest item, so items 2, 5, 9 give 10. An empty set is
            // handled apart because the maximum of an empty range is undefined.
            const size_t bound = items.empty() ? 0 : std::ranges::max(items) + 1;
            recoded.push_back(ItemSet::Create(dataType, items, bound, *set));
        }
        return recoded;
    };
    // An item that cannot be recoded leaves everything as it was.
    ItemSetList newRows = recodeSets(rows);
    ItemSetList newColumns = recodeSets(columnDefinition);
    // This is the last step that can throw. It works on a copy, so the old classes stay until all
    // are recoded.
    classDefinition = recodeAll(classDefinition);
    rows = std::move(newRows);
    columnDefinition = std::move(newColumns);
}

}  // namespace kav
