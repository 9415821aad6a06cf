/*
 * Finds item sets by growing a prefix one item at a time and intersecting row lists, so that a
 * set's support is the length of its list. The set-up reads the thresholds and fills a list for
 * each leading item; Search walks these branches, Extend builds the level below, and ReportPrefix
 * prints or buffers the current prefix. The prefix and the extensions are stacks shared by the
 * whole recursion, which Search restores after a branch. Cleaning up empties the top level, so a
 * second search on the same object would have nothing to walk.
 */
#include "tasks/test/EclatMiner.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "qtils/Format.h"
#include "zaro/itemstructs/RowList.h"

namespace kav {
namespace {

/// Every item with a blank behind it.
std::string Listed(std::span<const Item> items) { return items.empty() ? "" : Join(items) + " "; }

}  // namespace

void EclatMiner::CheckSettings(const Config& config) {
    // The results are dropped: the four reads are there for their refusals, also of a value that
    // the checks below would not reach.
    for (const char* key : {"minsup", "maxsup", "minlen", "maxlen"}) config.Read<uint32_t>(key, 0);
    // A set is printed from minsup up to below maxsup, and from minlen (at least 1) up to maxlen
    // items: a range that holds nothing would print nothing.
    const auto minsup = config.Read<uint32_t>("minsup", 2);
    // With minsup 5, a maxsup of 5 is refused, while 6 passes and leaves exactly the support 5.
    if (config.KeyExists("maxsup") && config.Read<uint32_t>("maxsup") <= minsup) {
        throw Failure(Format("Setting 'maxsup' must be above minsup (%u): only sets of a support "
                             "below it are printed.",
                             minsup),
                      "maxsup = " + config.Read<std::string>("maxsup"));
    }
    const uint32_t minlen = std::max(config.Read<uint32_t>("minlen", 1), 1u);
    // A set of two or more items needs a support above minsup, which maxsup has to leave room for.
    if (minlen > 1 && config.KeyExists("maxsup") && config.Read<uint32_t>("maxsup") == minsup + 1) {
        // With minsup 5 and maxsup 6 only a support of 5 could be printed, but Extend keeps a
        // longer set from 6 rows on.
        throw Failure(Format("Setting 'maxsup' must be above minsup + 1 (%u) with minlen %u: a set "
                             "of two or more items is printed only with a support above minsup.",
                             minsup + 1, minlen),
                      "maxsup = " + config.Read<std::string>("maxsup"));
    }
    if (config.KeyExists("maxlen") && config.Read<uint32_t>("maxlen") < minlen) {
        throw Failure(
            Format("Setting 'maxlen' must be at least minlen (%u), and at least 1.", minlen),
            "maxlen = " + config.Read<std::string>("maxlen"));
    }
}

void EclatMiner::SetupEclat(const Database& db, const Config& config) {
    minsup = config.Read<uint32_t>("minsup", 2);
    maxsup = config.Read<uint32_t>("maxsup", std::numeric_limits<uint32_t>::max());
    minlen = std::max(config.Read<uint32_t>("minlen", 1), 1u);
    minlen = std::min(minlen, static_cast<uint32_t>(db.GetAlphabetSize()));
    maxlen = config.Read<uint32_t>("maxlen", db.GetMaxSetLength());

    for (const auto& [item, count] : db.GetAlphabet()) {
        if (db.GetAlphabetNumRows()[item] < minsup) break;
        mItems.push_back({item, {}});
    }
    ListRows(db);
}

void EclatMiner::ListRows(const Database& db) {
    // These pointers lead into the branches of mItems, which must not grow or move while the lists
    // are filled. An item without a branch keeps a null pointer and is skipped.
    std::vector<RowList*> lists(db.GetAlphabetBound());
    for (Branch& branch : mItems) lists[branch.item] = &branch.rows;
    std::vector<Item> items;
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        db.GetRow(row).GetValuesIn(items);
        // A row of fewer than minlen items cannot hold a set that is long enough to print, so
        // leaving it out changes no printed support.
        if (items.size() < minlen) continue;
        for (const Item item : items) {
            if (lists[item] != nullptr) lists[item]->push_back(row);
        }
    }
}

void EclatMiner::CleanupEclat() {
    PrintText(std::exchange(mOutput, {}));
    mItems.clear();
}

bool EclatMiner::MineFIS() {
    MineFISDFS(mItems);
    CleanupEclat();
    return mPrintedSet;
}

bool EclatMiner::MineMFIS() {
    MineMFISDFS(mItems);
    OutputBufferedSets();
    CleanupEclat();
    return mPrintedSet;
}

void EclatMiner::Search(const Level& level, Goal goal) {
    // Extensions of the shorter prefixes lie below this mark. They hold for the whole subtree,
    // whereas those that a branch adds above it go when the branch is done.
    const size_t numInherited = mExtensions.size();
    for (auto branch = level.begin(); branch != level.end(); ++branch) {
        const auto support = static_cast<uint32_t>(branch->rows.size());
        // An earlier sibling's subtree may have raised minsup after this level was built, so the
        // support is tested again.
        if (goal == Goal::MostFrequent && support < minsup) continue;
        mPrefix.push_back(branch->item);
        // Only later siblings are paired with a branch, so no set is reached twice. This has to
        // come before the report, which prints the extensions that Extend finds for this very
        // prefix.
        const Level children = Extend(*branch, {branch + 1, level.end()});
        ReportPrefix(support, goal);
        if (mPrefix.size() < maxlen) Search(children, goal);
        mPrefix.pop_back();
        mExtensions.resize(numInherited);
    }
}

EclatMiner::Level EclatMiner::Extend(const Branch& branch, std::span<const Branch> later) {
    Level children;
    for (const Branch& other : later) {
        RowList common = CommonRows(branch.rows, other.rows);
        // For a branch in rows 1, 4 and 7, a sibling in rows 1, 2, 4 and 7 shares all three and
        // becomes an extension. One that shares only rows 1 and 4 becomes a child with minsup 1,
        // and is dropped with minsup 2.
        if (common.size() == branch.rows.size()) {
            mExtensions.push_back(other.item);
        } else if (common.size() > minsup) {
            children.push_back({other.item, std::move(common)});
        }
    }
    return children;
}

void EclatMiner::ReportPrefix(uint32_t support, Goal goal) {
    if (mPrefix.size() < minlen || mPrefix.size() > maxlen || support >= maxsup) return;
    if (goal == Goal::Frequent) return OutputSet(mPrefix, support, mExtensions);
    BufferSet(mPrefix, support);
    // Prunes the rest of the search: after a set of support 8, Extend keeps only children that are
    // in 9 or more rows.
    minsup = std::max(minsup, support);
}

void EclatMiner::BufferSet(std::span<const Item> items, uint32_t support) {
    if (support < mBufferSupport) return;
    // Supports of 4, 6 and 6 in turn leave the two sets of 6, as the first 6 clears out the 4 and
    // the second one joins it.
    if (support > mBufferSupport) mBuffer.clear();
    mBufferSupport = support;
    mBuffer.emplace_back(items.begin(), items.end());
}

void EclatMiner::OutputBufferedSets() {
    for (const std::vector<Item>& items : mBuffer) OutputSet(items, mBufferSupport, {});
}

void EclatMiner::OutputSet(std::span<const Item> items, uint32_t support) {
    mPrintedSet = true;
    // This line is printed directly, so waiting lines go first to keep the order.
    PrintText(std::exchange(mOutput, {}));
    Print("%d : %s(%d)\n", items.size(), Listed(items), support);
}

void EclatMiner::OutputSet(std::span<const Item> items, uint32_t support,
                           std::span<const Item> extensions) {
    constexpr size_t kBatchSize = size_t{1} << 14;
    mPrintedSet = true;
    mOutput +=
        Format("%d : %s(%d) [%s]\n", items.size(), Listed(items), support, Listed(extensions));
    // Text is handed on once it reaches 16384 characters; what remains below that is printed by
    // CleanupEclat.
    if (mOutput.size() >= kBatchSize) PrintText(std::exchange(mOutput, {}));
}

}  // namespace kav
