/*
 * Translates both ways with two tables: a vector indexed by code gives the value, and a hash map
 * filled from that vector gives the code. The alphabet constructor delegates to the one that fills
 * the map, and no method changes either table afterwards.
 */
#include "zaro/itemstructs/ItemTranslator.h"

#include <utility>

#include "qtils/FileWriter.h"

namespace kav {

ItemTranslator::ItemTranslator(std::vector<Item> itemValues) : values(std::move(itemValues)) {
    // `emplace` leaves an existing entry alone: for the values 7, 9, 7 item 7 keeps code 0, while
    // code 2 still gives 7.
    for (size_t code = 0; code < values.size(); ++code) codes.emplace(values[code], code);
}

ItemTranslator::ItemTranslator(const Alphabet& alphabet) : ItemTranslator(ItemsIn(alphabet)) {}

Item ItemTranslator::GetCode(Item value) const {
    const auto entry = codes.find(value);
    if (entry == codes.end()) throw Failure(Format("The item translator has no item %d.", value));
    return entry->second;
}

Item ItemTranslator::GetValue(Item code) const {
    if (code >= values.size()) throw Failure(Format("The item translator has no code %d.", code));
    return values[code];
}

std::string ItemTranslator::ToString() const { return Join(values); }

void ItemTranslator::WriteToFile(FileWriter& file) const {
    for (const Item value : values) file.Print("%d ", value);
    file.Write("\n");
}

std::vector<Item> ItemsIn(const Alphabet& alphabet) {
    std::vector<Item> items;
    for (const auto& [item, count] : alphabet) items.push_back(item);
    return items;
}

}  // namespace kav
