#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "croupier/afopt/ItemCounter.h"
#include "croupier/afopt/closed/CfpNode.h"

namespace kav::Afopt {

/// The closed-pattern tree: the closed sets found so far, as a prefix tree of the shape of the
/// growth. It answers whether a candidate lies inside one of them that has its support.
///
/// The nodes that are being grown are open on a stack. Every node is written once, after the nodes
/// below it, to a stream that spills to disk.
class CTreeOutBufManager {
public:
    /// Items that come together, with the support of the pattern that they complete.
    struct Segment {
        std::span<const Item> items;
        uint32_t support;
    };

    /// For this many different items, all below the bound.
    CTreeOutBufManager(CParameters parameters, size_t numItems, size_t itemBound);

    /// Opens the level below a prefix of this length. `FinishEntry` follows for each of its items.
    void InsertActiveNode(size_t depth);
    /// The item has been grown into `below`. An item that was pruned needs no entry.
    void FinishEntry(Item item, uint32_t support, Subtree below);
    /// Closes the innermost level.
    Subtree WriteInternalNode();

    /// Opens a node that all that follows lies below. The items are borrowed until it is closed.
    void InsertCommonPrefixNode(Segment segment) { mCommonPrefixes.push_back(segment); }
    size_t GetNumCommonPrefixNodes() const { return mCommonPrefixes.size(); }
    /// Closes the innermost `count` of those.
    Subtree WriteCommonPrefixNodes(size_t count, Subtree below);

    Subtree WriteLeafNode(Segment segment) { return WriteSegment(segment, {}); }

    /// Whether a finished entry of an open level leads to a pattern of this support that holds the
    /// candidate, which begins with the prefixes of all open levels. `bound` holds the
    /// signature of any such pattern.
    bool SearchActiveStack(std::span<const Item> candidate, uint32_t support, Signature bound);

    /// In bytes.
    uint64_t GetTreeSize() const { return uint64_t{mStream.GetSize()} * sizeof(uint32_t); }
    void IncTreeSize(size_t bytes) { mStream.Skip(bytes / sizeof(uint32_t)); }
    void PrintfStatistics(std::FILE* file) const;

private:
    struct OpenLevel {
        size_t depth;
        size_t firstEntry;
    };

    /// The items of the candidate that the path has not matched yet.
    struct Wanted {
        Signature mask = 0;  ///< May lack a bit that two of them share.
        uint32_t count = 0;

        void Match(Item item) {
            mask &= ~SignatureOf(item);
            --count;
        }
    };

    Subtree WriteSegment(Segment segment, Subtree below);
    Subtree WriteNode(std::span<const ENTRY> entries, std::span<const Item> items);
    void NoteHolder(std::span<const Item> items);

    bool SearchOpenLevels(std::span<const Item> candidate);
    /// Follows the entry of an item that is not in the candidate.
    bool SearchPast(Item other, const ENTRY& entry, Wanted wanted);
    bool SearchBelow(const ENTRY& entry, Wanted wanted);
    bool SearchInBuf(SpillingRing::Position position, Wanted wanted);
    bool SearchOnDisk(SpillingRing::Position position, Wanted wanted);
    bool SearchNode(CFP_NODE node, Wanted wanted);
    /// Goes on from an entry whose items have been matched.
    bool SearchFrom(const ENTRY& entry, Wanted wanted);

    SpillingRing mStream;
    std::vector<Segment> mCommonPrefixes;
    std::vector<OpenLevel> mLevels;
    // The finished entries of all open levels, the outermost first.
    std::vector<ENTRY> mEntries;
    std::vector<Item> mItems;
    /// Per item the entries of the first level that have it below them. Of the thousands of
    /// entries that sparse data has there, these are the few worth following.
    std::vector<std::vector<Rank>> mHolders;

    // The candidate of the current search.
    std::vector<uint8_t> mIsCandidateItem;
    uint32_t mSupport = 0;
    Signature mBound = 0;
};

}  // namespace kav::Afopt
