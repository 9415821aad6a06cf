#include "croupier/afopt/closed/CTreeOutBufManager.h"

#include "qtils/Format.h"

namespace kav::Afopt {
namespace {

CParameters WithRoomFor(CParameters parameters, size_t numItems) {
    parameters.SetBufParameters(CFP_NODE::WordsFor(numItems, numItems) * sizeof(uint32_t));
    return parameters;
}

}  // namespace

CTreeOutBufManager::CTreeOutBufManager(CParameters parameters, size_t numItems)
    : mStream(WithRoomFor(std::move(parameters), numItems)), mIsCandidateItem(kMaxAlphabetSize) {}

void CTreeOutBufManager::InsertActiveNode(size_t depth) {
    mLevels.push_back({depth, mEntries.size()});
}

void CTreeOutBufManager::FinishEntry(Item item, uint32_t support, Subtree below) {
    mEntries.push_back({below.mask, below.position, support});
    mItems.push_back(item);
}

Subtree CTreeOutBufManager::WriteInternalNode() {
    const size_t first = mLevels.back().firstEntry;
    const Subtree node =
        WriteNode(std::span(mEntries).subspan(first), std::span(mItems).subspan(first));
    mLevels.pop_back();
    mEntries.resize(first);
    mItems.resize(first);
    return node;
}

Subtree CTreeOutBufManager::WriteCommonPrefixNode(std::span<const Item> items, uint32_t support,
                                                  Subtree below) {
    const ENTRY entry{below.mask, below.position, support};
    return WriteNode({&entry, 1}, items);
}

Subtree CTreeOutBufManager::WriteNode(std::span<const ENTRY> entries, std::span<const Item> items) {
    if (entries.empty()) return {};
    Subtree node{SignatureOf(items),
                 mStream.Append(CFP_NODE::WordsFor(entries.size(), items.size()))};
    CFP_NODE::Write(mStream.Locate(node.position), entries, items);
    for (const ENTRY& entry : entries) node.mask |= entry.mask;
    return node;
}

CFP_NODE CTreeOutBufManager::ReadNode(SpillingRing::Position position,
                                      std::vector<uint32_t>& storage) {
    if (mStream.IsInMemory(position)) return CFP_NODE(mStream.Locate(position));
    uint32_t counts = 0;
    mStream.ReadFromFile(position, {&counts, 1});
    storage.resize(CFP_NODE(&counts).GetNumWords());
    mStream.ReadFromFile(position, storage);
    return CFP_NODE(storage.data());
}

bool CTreeOutBufManager::SearchActiveStack(std::span<const Item> candidate, uint32_t support) {
    mSupport = support;
    for (const Item item : candidate) mIsCandidateItem[item] = true;
    const bool found = SearchOpenLevels(candidate);
    for (const Item item : candidate) mIsCandidateItem[item] = false;
    return found;
}

bool CTreeOutBufManager::SearchOpenLevels(std::span<const Item> candidate) {
    // From the inside out: the newest patterns are the likeliest to hold the candidate.
    Wanted wanted;
    size_t depth = candidate.size();
    size_t index = mEntries.size();
    for (auto level = mLevels.rbegin(); level != mLevels.rend(); ++level) {
        for (; depth > level->depth; ++wanted.count) wanted.mask |= SignatureOf(candidate[--depth]);
        for (; index > level->firstEntry && mEntries[index - 1].support >= mSupport; --index) {
            const ENTRY& entry = mEntries[index - 1];
            if (MayLeadTo(entry, wanted) && SearchBelow(entry, wanted)) return true;
        }
        index = level->firstEntry;
    }
    return false;
}

bool CTreeOutBufManager::MayLeadTo(const ENTRY& entry, Wanted wanted) const {
    return HoldsAll(entry.mask, wanted.mask) && entry.support >= mSupport && entry.child != 0;
}

bool CTreeOutBufManager::SearchBelow(ENTRY entry, Wanted wanted) {
    std::vector<uint32_t> storage;
    do {
        const CFP_NODE node = ReadNode(entry.child, storage);
        const std::span<const uint32_t> items = node.GetItems();
        if (node.GetNumEntries() == 1) {
            for (const Item item : items) {
                if (mIsCandidateItem[item]) wanted.Match(item);
            }
            entry = node.GetEntry(0);
        } else {
            // Below an entry lie only items of later entries, so no path passes a wanted item by.
            size_t index = 0;
            for (; index < items.size() && !mIsCandidateItem[items[index]]; ++index) {
                const ENTRY other = node.GetEntry(index);
                if (MayLeadTo(other, wanted) && SearchBelow(other, wanted)) return true;
            }
            if (index == items.size()) return false;
            wanted.Match(items[index]);
            entry = node.GetEntry(index);
        }
        // A superset cannot have a higher support, so this one's is equal.
        if (wanted.count == 0) return entry.support >= mSupport;
    } while (MayLeadTo(entry, wanted));
    return false;
}

void CTreeOutBufManager::PrintfStatistics(std::FILE* file) const {
    std::fputs(Format("%.2f MB\t", static_cast<double>(GetTreeSize()) / (1 << 20)).c_str(), file);
}

}  // namespace kav::Afopt
