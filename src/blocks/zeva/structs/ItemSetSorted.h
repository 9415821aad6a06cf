#pragma once

#include <algorithm>
#include <span>
#include <utility>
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
        if (id >= positions.size()) positions.resize(size_t{id} + 1, kAbsent);
        if (positions[id] == kAbsent) positions[id] = static_cast<uint32_t>(elements.size());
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
            if (entry == elements.end()) continue;
            elements.erase(entry);
            positions[id] = kAbsent;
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

    /// Only for an id that has an entry.
    uint32_t GetPosition(uint32_t id) const { return positions[id]; }

private:
    static constexpr uint32_t kAbsent = ~uint32_t{0};

    const Value* Find(uint32_t id) const {
        if (id >= positions.size() || positions[id] == kAbsent) return nullptr;
        return &elements[positions[id]].value;
    }

    void NotePositions() {
        for (auto position = static_cast<uint32_t>(elements.size()); position-- > 0;) {
            positions[elements[position].id] = position;
        }
    }

    std::vector<Entry> elements;
    std::vector<uint32_t> positions;  ///< By id.
};

/// The index of the gain-heap compressor, ordered by the snapshots of the usages.
class ItemSetSorted : public ElementIndex<UsageClass> {
public:
    /// The table that borrows the index tells it of every code whose usage rows it changes.
    void NoteMove(uint32_t id) { mMoved.push_back(id); }
    /// Those noted since the last call. An id may repeat, and may have no entry.
    std::vector<uint32_t> TakeMoved() { return std::exchange(mMoved, {}); }

private:
    std::vector<uint32_t> mMoved;
};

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
