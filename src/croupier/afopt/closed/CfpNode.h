#pragma once

#include <cstring>
#include <span>

#include "croupier/afopt/closed/Signature.h"
#include "croupier/afopt/closed/SpillingRing.h"

namespace kav::Afopt {

/// A written node of the closed-pattern tree with everything below it, or nothing.
struct Subtree {
    Signature mask = 0;  ///< Of all its items.
    SpillingRing::Position position = 0;
};

/// Where a pattern ends in the closed-pattern tree: its support, and the patterns that extend it.
struct ENTRY {
    Signature mask = 0;
    SpillingRing::Position child = 0;
    uint32_t support = 0;
};

/// A node of the closed-pattern tree, as a view of its words: the two counts, the entries, the
/// items. In a level node each item is an alternative with an entry of its own, in ascending order
/// of support. A common-prefix node or a leaf has one entry for all its items together.
class CFP_NODE {
public:
    static constexpr size_t WordsFor(size_t numEntries, size_t numItems) {
        return 1 + numEntries * kEntryWords + numItems;
    }

    static void Write(uint32_t* words, std::span<const ENTRY> entries,
                      std::span<const Item> items) {
        words[0] = entries.size() << kCountBits | items.size();
        std::memcpy(words + 1, entries.data(), entries.size_bytes());
        std::copy(items.begin(), items.end(), words + WordsFor(entries.size(), 0));
    }

    explicit CFP_NODE(const uint32_t* words) : mWords(words) {}

    // These need the first word only.
    size_t GetNumEntries() const { return mWords[0] >> kCountBits; }
    size_t GetNumItems() const { return mWords[0] % (1 << kCountBits); }
    size_t GetNumWords() const { return WordsFor(GetNumEntries(), GetNumItems()); }

    ENTRY GetEntry(size_t index) const {
        ENTRY entry;
        std::memcpy(static_cast<void*>(&entry), mWords + WordsFor(index, 0), sizeof entry);
        return entry;
    }
    std::span<const uint32_t> GetItems() const {
        return {mWords + WordsFor(GetNumEntries(), 0), GetNumItems()};
    }

    /// The first entry with at least this support; the number of entries when there is none.
    size_t bsearch(uint32_t support) const {
        size_t low = 0;
        for (size_t high = GetNumEntries(); low < high;) {
            const size_t middle = (low + high) / 2;
            if (GetEntry(middle).support < support) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

private:
    static constexpr size_t kEntryWords = sizeof(ENTRY) / sizeof(uint32_t);
    static constexpr int kCountBits = 16;

    const uint32_t* mWords;
};

}  // namespace kav::Afopt
