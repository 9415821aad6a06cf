#pragma once

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

#include "blocks/zeva/structs/UsageClass.h"

namespace kav {

/// Elements under their ids, to be walked by position and looked up by id. The singleton of item i
/// has id i. Of entries with the same id, the one nearest the front counts.
///
/// A `Value` offers `GetItemSet` and `GetUsageCount`.
template <class Value>
class ElementIndex {
public:
    struct Entry {
        uint32_t id;
        Value value;
    };

    size_t Size() const { return elements.size(); }
    Entry& At(size_t position) { return elements.at(position); }
    const Entry& At(size_t position) const { return elements.at(position); }
    auto begin() { return elements.begin(); }
    auto end() { return elements.end(); }

    /// Appends, whatever the usage.
    void Insert(uint32_t id, Value value) {
        positions.emplace(id, elements.size());
        elements.push_back({id, std::move(value)});
    }

    /// Largest usage first; equal ones keep their order.
    void SortElements() {
        std::ranges::stable_sort(elements, std::greater(),
                                 [](const Entry& entry) { return entry.value.GetUsageCount(); });
        NotePositions();
    }

    /// Ids without an entry are skipped.
    void Remove(uint32_t id) { Remove({&id, 1}); }
    void Remove(std::span<const uint32_t> ids) {
        for (const uint32_t id : ids) {
            const auto entry = std::ranges::find(elements, id, &Entry::id);
            if (entry != elements.end()) elements.erase(entry);
            positions.erase(id);
        }
        if (!ids.empty()) NotePositions();
    }

    /// Null, or 0, for an id without an entry.
    ItemSet* GetItemSet(uint32_t id) const {
        const Value* value = Find(id);
        return value ? value->GetItemSet() : nullptr;
    }
    uint32_t GetUsageCount(uint32_t id) const {
        const Value* value = Find(id);
        return value ? value->GetUsageCount() : 0;
    }

private:
    const Value* Find(uint32_t id) const {
        const auto found = positions.find(id);
        return found == positions.end() ? nullptr : &elements[found->second].value;
    }

    void NotePositions() {
        for (size_t position = elements.size(); position-- > 0;) {
            positions[elements[position].id] = position;
        }
    }

    std::vector<Entry> elements;
    std::unordered_map<uint32_t, size_t> positions;
};

/// The index of the gain-heap compressor, ordered by the snapshots of the usages.
class ItemSetSorted : public ElementIndex<UsageClass> {};

/// The name for when the constant-time look-up matters; every index here has it.
class ItemSetSortedIdx : public ItemSetSorted {};

/// A set without a snapshot, whose second usage counter stands for its usage.
struct BareElement {
    BareElement(ItemSetPtr set) : itemSet(std::move(set)) {}
    ItemSet* GetItemSet() const { return itemSet.get(); }
    uint32_t GetUsageCount() const { return itemSet->extraCount; }

    ItemSetPtr itemSet;
};

class ItemSetSortedVO : public ElementIndex<BareElement> {};

}  // namespace kav
