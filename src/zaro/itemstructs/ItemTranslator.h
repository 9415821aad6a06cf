#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

class FileWriter;

/// Maps between the item values of a database as they were read and dense codes 0 to n - 1.
class ItemTranslator {
public:
    /// Code c stands for `itemValues[c]`; a value that is listed twice gets its first code.
    explicit ItemTranslator(std::vector<Item> itemValues);
    /// Codes the items in ascending order.
    explicit ItemTranslator(const Alphabet& alphabet);

    // A value or code that the translator does not know is a failure.
    Item GetCode(Item value) const;
    Item GetValue(Item code) const;

    size_t GetNumCodes() const { return values.size(); }
    const std::vector<Item>& GetValues() const { return values; }

    /// The values in code order.
    std::string ToString() const;
    void WriteToFile(FileWriter& file) const;

    bool operator==(const ItemTranslator& other) const { return values == other.values; }

private:
    std::vector<Item> values;
    std::unordered_map<Item, Item> codes;
};

/// The items of the alphabet, ascending.
std::vector<Item> ItemsIn(const Alphabet& alphabet);

}  // namespace kav
