/*
 * Stores finished closed sets as a prefix tree and searches it for a superset of a candidate with
 * the same support. Finished entries gather on one stack shared by all open levels; closing a
 * level writes its entries as a node, whose mask and position the caller passes on to the entry
 * above. A search goes through the open levels from the inside out, and from there down into
 * written nodes, in memory or on disk.
 */
#include "croupier/afopt/closed/CTreeOutBufManager.h"

#include "qtils/Format.h"

namespace kav::Afopt {
namespace {

CParameters WithRoomFor(CParameters parameters, size_t numItems) {
    // The largest node has an entry for each item, and a page must take it whole because nodes are
    // not split.
    parameters.SetBufParameters(CFP_NODE::WordsFor(numItems, numItems) * sizeof(uint32_t));
    return parameters;
}

}  // namespace

CTreeOutBufManager::CTreeOutBufManager(CParameters parameters, size_t numItems, size_t itemBound)
    : mStream(WithRoomFor(std::move(parameters), numItems)),
      mHolders(itemBound),
      mIsCandidateItem(itemBound) {}

void CTreeOutBufManager::InsertActiveNode(size_t depth) {
    mLevels.push_back({depth, mEntries.size()});
}

void CTreeOutBufManager::FinishEntry(Item item, uint32_t support, Subtree below) {
    mEntries.push_back({below.mask, below.position, support});
    mItems.push_back(item);
}

Subtree CTreeOutBufManager::WriteInternalNode() {
    const size_t first = mLevels.back().firstEntry;
    // The node is written while its level is still open, since `NoteHolder` reads the level stack
    // and the entry count to tell which first-level item is growing.
    const Subtree node =
        WriteNode(std::span(mEntries).subspan(first), std::span(mItems).subspan(first));
    mLevels.pop_back();
    mEntries.resize(first);
    mItems.resize(first);
    return node;
}

Subtree CTreeOutBufManager::WriteCommonPrefixNodes(size_t count, Subtree below) {
    for (; count > 0; --count) {
        // Innermost first, as each node written becomes the child of the one around it.
        below = WriteSegment(mCommonPrefixes.back(), below);
        mCommonPrefixes.pop_back();
    }
    return below;
}

Subtree CTreeOutBufManager::WriteSegment(Segment segment, Subtree below) {
    const ENTRY entry{below.mask, below.position, segment.support};
    return WriteNode({&entry, 1}, segment.items);
}

Subtree CTreeOutBufManager::WriteNode(std::span<const ENTRY> entries, std::span<const Item> items) {
    // A level whose items were all pruned leaves position 0, which `SearchBelow` takes as nothing
    // below.
    if (entries.empty()) return {};
    Subtree node{SignatureOf(items),
                 mStream.Append(CFP_NODE::WordsFor(entries.size(), items.size()))};
    CFP_NODE::Write(mStream.Locate(node.position), entries, items);
    NoteHolder(items);
    for (const ENTRY& entry : entries) node.mask |= entry.mask;
    return node;
}

void CTreeOutBufManager::NoteHolder(std::span<const Item> items) {
    // This is the index that the first-level entry now growing will get: with three finished, it
    // is 3. The indexes never fall, so a look at the last holder keeps out duplicates.
    const Rank growing = mLevels.size() > 1 ? mLevels[1].firstEntry : mEntries.size();
    for (const Item item : items) {
        std::vector<Rank>& holders = mHolders[item];
        if (holders.empty() || holders.back() != growing) holders.push_back(growing);
    }
}

bool CTreeOutBufManager::SearchActiveStack(std::span<const Item> candidate, uint32_t support,
                                           Signature bound) {
    mSupport = support;
    mBound = bound;
    for (const Item item : candidate) mIsCandidateItem[item] = true;
    const bool found = SearchOpenLevels(candidate);
    for (const Item item : candidate) mIsCandidateItem[item] = false;
    return found;
}

bool CTreeOutBufManager::SearchOpenLevels(std::span<const Item> candidate) {
    if (mLevels.empty()) return false;
    Wanted wanted;
    size_t depth = candidate.size();
    const auto wantFrom = [&](const OpenLevel& level) {
        // Moving outward, more of the candidate is wanted: with 5 items and levels at depths 4 and
        // 2, first the item at index 4, then those at 3 and 2 as well.
        for (; depth > level.depth; ++wanted.count) wanted.mask |= SignatureOf(candidate[--depth]);
    };
    const auto holds = [&](size_t index) {
        return SearchPast(mItems[index], mEntries[index], wanted);
    };

    // From the inside out: the newest patterns are the likeliest to hold the candidate.
    size_t index = mEntries.size();
    for (size_t level = mLevels.size() - 1; level > 0; --level) {
        wantFrom(mLevels[level]);
        const size_t first = mLevels[level].firstEntry;
        // Supports ascend within a level, so the first one from the back that is too low ends it.
        for (; index > first && mEntries[index - 1].support >= mSupport; --index) {
            if (holds(index - 1)) return true;
        }
        index = first;
    }
    wantFrom(mLevels.front());
    // The candidate's own item at this level has to lie below an earlier entry, so only its
    // holders are followed.
    const std::vector<Rank>& holders = mHolders[candidate[depth]];
    return std::any_of(holders.rbegin(), holders.rend(), holds);
}

bool CTreeOutBufManager::SearchPast(Item other, const ENTRY& entry, Wanted wanted) {
    // An item whose bit is missing from the bound is in no pattern that could match, so its whole
    // branch is left out.
    return HoldsAll(mBound, SignatureOf(other)) && SearchBelow(entry, wanted);
}

bool CTreeOutBufManager::SearchFrom(const ENTRY& entry, Wanted wanted) {
    // A superset cannot have a higher support, so this one's is equal.
    return wanted.count == 0 ? entry.support >= mSupport : SearchBelow(entry, wanted);
}

bool CTreeOutBufManager::SearchBelow(const ENTRY& entry, Wanted wanted) {
    // Supports do not rise on the way down, so an entry that is too low ends the path. The mask
    // can only rule out, since different items may share a bit.
    if (!HoldsAll(entry.mask, wanted.mask) || entry.support < mSupport || entry.child == 0) {
        return false;
    }
    return mStream.IsInMemory(entry.child) ? SearchInBuf(entry.child, wanted)
                                           : SearchOnDisk(entry.child, wanted);
}

bool CTreeOutBufManager::SearchInBuf(SpillingRing::Position position, Wanted wanted) {
    return SearchNode(CFP_NODE(mStream.Locate(position)), wanted);
}

bool CTreeOutBufManager::SearchOnDisk(SpillingRing::Position position, Wanted wanted) {
    // One read of this size takes in nearly any node.
    constexpr size_t kUsualWords = 128;
    // Stopping at the page's end keeps the read within what has been spilled, as pages are written
    // whole.
    std::vector<uint32_t> words(std::min(kUsualWords, mStream.GetRestOfPage(position)));
    mStream.ReadFromFile(position, words);
    if (const size_t size = CFP_NODE(words.data()).GetNumWords(); size > words.size()) {
        words.resize(size);
        mStream.ReadFromFile(position, words);
    }
    return SearchNode(CFP_NODE(words.data()), wanted);
}

bool CTreeOutBufManager::SearchNode(CFP_NODE node, Wanted wanted) {
    const std::span<const uint32_t> items = node.GetItems();
    if (node.GetNumEntries() == 1) {
        for (const Item item : items) {
            if (mIsCandidateItem[item]) wanted.Match(item);
        }
        return SearchFrom(node.GetEntry(0), wanted);
    }
    for (size_t index = node.bsearch(mSupport); index < items.size(); ++index) {
        // Below an entry lie only items of later entries, so no path passes a wanted item by.
        if (mIsCandidateItem[items[index]]) {
            wanted.Match(items[index]);
            return SearchFrom(node.GetEntry(index), wanted);
        }
        if (SearchPast(items[index], node.GetEntry(index), wanted)) return true;
    }
    return false;
}

void CTreeOutBufManager::PrintfStatistics(std::FILE* file) const {
    std::fputs(Format("%.2f MB\t", static_cast<double>(GetTreeSize()) / (1 << 20)).c_str(), file);
}

}  // namespace kav::Afopt
