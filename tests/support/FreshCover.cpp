/*
 * Tests a code table's running bookkeeping against covers computed from nothing. Driver changes
 * one table through random additions, deletions, commits and rollbacks, and keeps the expected
 * elements beside it in cover order. For those elements FreshCover encodes the rows anew through
 * CodesOf and adds up usages and sizes, which ExpectSameCover then compares with the table's own.
 * While a change is pending, the previous stats still describe the last settled cover; after a
 * commit or rollback they must equal the current ones. Driver draws its choices from one seeded
 * generator, so the order of the draws is part of a seed's meaning.
 */
#include "support/FreshCover.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "qtils/ScopedValue.h"
#include "support/TempDir.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

/// The items of the element that using it now would cover; 0 when it may not be used.
uint32_t Gain(const TableCase& rule, const Items& row, const Items& rest, const Items& element) {
    // Both ranges must ascend for `includes`; erasing from `rest` keeps its order. For row {1, 2,
    // 3} with only 3 left, element {2, 3} gains 1 with overlap and 0 without.
    if (!std::ranges::includes(rule.overlap ? row : rest, element)) return 0;
    return std::ranges::count_if(element, [&](Item i) { return std::ranges::count(rest, i) > 0; });
}

/// The codes of a row, each with the number of items it covers. Item i has code E + i.
std::vector<std::pair<size_t, uint32_t>> CodesOf(const TableCase& rule, const Items& row,
                                                 const Rows& elements) {
    std::vector<std::pair<size_t, uint32_t>> codes;
    Items rest = row;
    while (true) {
        std::pair<size_t, uint32_t> best;
        // A greedy rule scans all elements for the largest gain, and the strict comparison leaves
        // a tie to the earlier one. Otherwise the scan ends at the first element that gains
        // anything, so cover order decides.
        for (size_t e = 0; e < elements.size() && (rule.greedy || best.second == 0); ++e) {
            const uint32_t gain = Gain(rule, row, rest, elements[e]);
            if (gain > best.second) best = {e, gain};
        }
        if (best.second == 0) break;
        codes.push_back(best);
        // A chosen element covers at least one remaining item, so `rest` shrinks each round and
        // the loop ends.
        for (const Item item : elements[best.first]) std::erase(rest, item);
    }
    // What no element covers falls to single items: with 3 elements, a leftover item 5 gets code
    // 8.
    for (const Item item : rest) codes.push_back({elements.size() + item, 1});
    return codes;
}

void ExpectStats(const CoverStats& actual, const CoverStats& expected) {
    // Floating-point sums depend on the order of adding, so sizes get a tolerance while counts
    // must match exactly.
    constexpr double kBits = 1e-6;
    EXPECT_EQ(actual.usgCountSum, expected.usgCountSum);
    EXPECT_EQ(actual.numSetsUsed, expected.numSetsUsed);
    EXPECT_EQ(actual.alphItemsUsed, expected.alphItemsUsed);
    EXPECT_NEAR(actual.encDbSize, expected.encDbSize, kBits);
    EXPECT_NEAR(actual.encCTSize, expected.encCTSize, kBits);
    EXPECT_NEAR(actual.size, expected.size, kBits);
}

void ExpectSameCover(const CodeTable& table, const FreshCover& fresh, const TableCase& rule) {
    ExpectStats(table.GetCurStats(), fresh.stats);
    // Current and previous stats are held against the same cover, so call this only when no change
    // is pending.
    ExpectStats(table.GetPrevStats(), fresh.stats);
    const std::vector<Code> codes = table.GetCodes();
    // Leaves before the loop below could index beyond the fresh elements.
    ASSERT_EQ(table.GetNumSets(), fresh.elements.size());
    for (size_t e = 0; e < codes.size(); ++e) {
        EXPECT_EQ(codes[e].usage, fresh.elements[e].usage);
        EXPECT_EQ(table.GetUsageCount(*codes[e].set), fresh.elements[e].usage);
        if (!table.KeepsUsageRows()) continue;
        EXPECT_EQ(codes[e].set->GetUsages(), fresh.elements[e].rows);
    }
    for (Item item = 0; item < fresh.items.size(); ++item) {
        EXPECT_EQ(table.GetAlphabetCount(item), fresh.items[item].usage);
        if (!rule.itemRows) continue;
        EXPECT_EQ(table.GetAlphabetUsage(item), fresh.items[item].rows);
    }
}

class Driver {
public:
    // Members are initialized in the order of their declaration, which makes the database ready
    // for the table and both ready for the first fresh cover. The rule is kept by reference and
    // must outlive the driver.
    Driver(const TableCase& rule, ItemSetType type, bool binned, uint32_t seed, CTInitType init)
        : mRule(rule),
          mInit(init),
          mRandom(seed),
          mDb(MakeDatabase(rule.rows.empty() ? RowsWithAGap(seed) : rule.rows, type, binned)),
          mTable(NewTable()),
          mFresh(Fresh({})) {}

    // Saving, loading and saving again must give identical bytes. Only a table that can resume
    // then replaces the current one; for others the loaded copy is dropped and the old table goes
    // on.
    void Reload() {
        mTable->WriteToDisk(mDir.Path("saved.ct"));
        std::unique_ptr<CodeTable> loaded = NewTable();
        loaded->ReadFromDisk(mDir.Path("saved.ct"));
        loaded->WriteToDisk(mDir.Path("loaded.ct"));
        EXPECT_EQ(mDir.Read("loaded.ct"), mDir.Read("saved.ct"));
        EXPECT_EQ(loaded->GetCurStats().usgCountSum, mFresh.stats.usgCountSum);
        if (!mRule.resumes) return;
        mTable = std::move(loaded);
        // The commit follows the cover because ExpectSettled looks at the previous stats as well
        // as the current ones.
        mTable->CoverDB(mTable->GetCurStats());
        mTable->CommitAdd(false);
        ExpectSettled();
    }

    void Step() {
        const bool keep = mRandom() % 3 != 0;
        Rows changed = mElements;
        // Deletion grows likelier with size: never at 0 elements, half the time at 12, always at
        // 24. This keeps the table from growing beyond 24 elements.
        if (changed.size() > mRandom() % 24) {
            Delete(changed, keep);
        } else {
            Add(changed, keep);
        }
        // After a rollback `mElements` is unchanged, so the check below demands that the table is
        // back at its earlier state.
        if (keep) mElements = changed;
        mFresh = Fresh(mElements);
        ExpectSettled();
    }

    void ExpectSettled() {
        ASSERT_EQ(ElementsOf(*mTable), mElements);
        ExpectSameCover(*mTable, mFresh, mRule);
    }

private:
    static constexpr size_t kNumItems = 12;

    /// Random rows in which one item of the alphabet is in none, so that its code is not in use.
    static Rows RowsWithAGap(uint32_t seed) {
        Rows rows = RandomRows(seed, 24, kNumItems, 0.5);
        for (Items& row : rows) std::erase(row, Item{kNumItems / 2});
        return rows;
    }

    std::unique_ptr<CodeTable> NewTable() const {
        const ItemSetType type = mDb->GetDataType();
        auto table = mRule.make ? mRule.make() : CodeTable::Create(mRule.name, type);
        table->UseThisStuff(*mDb, type, mInit);
        return table;
    }

    FreshCover Fresh(const Rows& elements) const {
        return FreshCover(mRule, *mDb, elements, mInit);
    }

    /// Mostly a part of a row; now and then one that may be in no row, or longer than any.
    Items NewCandidate() {
        while (true) {
            Items items = mDb->GetRow(mRandom() % mDb->GetNumRows()).GetValues();
            if (mRandom() % 8 == 0) items = ItemsIn(mDb->GetAlphabet());
            // Each item is dropped with a chance of 0, 1, 2 or 3 in 4. Sets of fewer than two
            // items and those already in the table are drawn again.
            const uint32_t dropChance = mRandom() % 4;
            std::erase_if(items, [&](Item) { return mRandom() % 4 < dropChance; });
            if (items.size() >= 2 && std::ranges::count(mElements, items) == 0) return items;
        }
    }

    // The key for an ascending sort, negated where large values come first: length 3 with support
    // 10 ranks -30 under Area. Orders without a key give 0, which leaves the stable sort nothing
    // to move.
    int64_t Rank(const Items& items) const {
        const int64_t length = std::ssize(items);
        const int64_t area = length * mDb->GetSupport(*mDb->CreateItemSet(items));
        switch (mRule.order) {
            case CoverOrder::Length: return -length;
            case CoverOrder::LengthInverse: return length;
            case CoverOrder::Area: return -area;
            case CoverOrder::AreaInverse: return area;
            default: return 0;
        }
    }

    void Add(Rows& changed, bool keep) {
        const Items items = NewCandidate();
        const ItemSetPtr candidate = mDb->CreateItemSet(items, {.candidateId = mNumCandidates});
        // Support, standard length and, where needed, occurrences are filled in before the table
        // receives the candidate.
        mDb->CalcSupport(*candidate);
        mDb->CalcStdLength(*candidate);
        if (mTable->NeedsDBOccurrences()) mDb->DetermineOccurrences(*candidate);
        mTable->Add(candidate, mNumCandidates++);

        // Apart from StackInverse, a new element starts at the end, so the stable sort puts it
        // behind older ones of equal rank.
        const bool inFront = mRule.order == CoverOrder::StackInverse;
        changed.insert(inFront ? changed.begin() : changed.end(), items);
        std::ranges::stable_sort(changed, {}, [this](const Items& e) { return Rank(e); });
        // A random position cannot be predicted, so it is taken from the table; the cover is still
        // checked for that order.
        if (mRule.order == CoverOrder::Random) changed = ElementsOf(*mTable);
        ExpectCover(mTable->GetCurStats(), changed);

        const bool prunes = mRule.prePrunes && mRandom() % 2 == 0;
        if (prunes) PrePrune(changed, *candidate);
        // A commit settles the addition first and then its deletions; a rollback goes the other
        // way, restoring the deleted elements before the candidate is withdrawn.
        if (keep) mTable->CommitAdd(false);
        if (prunes) keep ? mTable->CommitAllDels(false) : mTable->RollbackAllDels();
        if (!keep) mTable->RollbackAdd();
        if (keep && !prunes) ExpectDropped(changed);
    }

    // Tries deletions while the candidate's addition is still pending, and leaves in `changed` the
    // elements that survive. The candidate itself is passed over.
    void PrePrune(Rows& changed, const ItemSet& candidate) {
        for (const ItemSetPtr& element : mTable->GetPrePruneList()) {
            if (element.get() == &candidate || mRandom() % 2 == 0) continue;
            Rows pruned = changed;
            std::erase(pruned, element->GetValues());
            mTable->Del(*element, Deletion::Recorded);
            ExpectCover(mTable->GetPruneStats(), pruned);
            const bool keep = mRandom() % 2 == 0;
            keep ? mTable->CommitLastDel(false) : mTable->RollbackLastDel();
            if (keep) changed = pruned;
            // Current stats follow the deletions kept so far, whereas previous stats must stay at
            // the last settled cover until the whole change is decided.
            ExpectStats(mTable->GetCurStats(), Fresh(changed).stats);
            ExpectStats(mTable->GetPrevStats(), mFresh.stats);
        }
    }

    void Delete(Rows& changed, bool keep) {
        const size_t position = mRandom() % changed.size();
        // Positions in the table and in `changed` agree because the last ExpectSettled compared
        // the two orders.
        const Code code = mTable->GetCodes()[position];
        changed.erase(changed.begin() + position);
        // An unused element covers no row, so its removal alters no cover and needs neither a new
        // cover nor a commit.
        if (keep && code.usage == 0) return mTable->Del(*code.set, Deletion::Immediate);
        mTable->Del(*code.set, Deletion::Pending);
        ExpectCover(mTable->GetCurStats(), changed);
        keep ? mTable->CommitLastDel(false) : mTable->RollbackLastDel();
        if (keep) ExpectDropped(changed);
    }

    // `stats` must be one of the table's own, since the cover run here writes the figures that the
    // later commit or rollback works with.
    void ExpectCover(CoverStats& stats, const Rows& elements) {
        mTable->CoverDB(stats);
        EXPECT_EQ(mTable->GetNumSets(), elements.size());
        ExpectStats(stats, Fresh(elements).stats);
    }

    /// The post-prune list holds just the elements whose usage the committed change lowered.
    void ExpectDropped(const Rows& changed) {
        // `mFresh` still describes the cover before the change, because Step renews it only
        // afterwards. An element that falls from usage 5 to 3 is expected in the list, one that
        // rises is not, and a new one has no old usage to compare.
        const FreshCover after = Fresh(changed);
        Rows expected;
        for (size_t e = 0; e < changed.size(); ++e) {
            const size_t old = std::ranges::find(mElements, changed[e]) - mElements.begin();
            if (old < mElements.size() && after.elements[e].usage < mFresh.elements[old].usage) {
                expected.push_back(changed[e]);
            }
        }
        Rows listed;
        for (const ItemSetPtr& set : mTable->GetPostPruneList()) listed.push_back(set->GetValues());
        EXPECT_EQ(listed, expected);
    }

    const TableCase& mRule;
    CTInitType mInit;
    // Destruction runs backwards: the table goes before its database, then the two settings are
    // restored, and the directory that one of them names goes last.
    TempDir mDir;
    ScopedValue<std::string> mExpDir{Zaro::sExpDir, mDir.Path()};
    ScopedValue<uint8_t> mQuiet{Zaro::sOutputLevel, 0};
    std::mt19937 mRandom;
    std::unique_ptr<Database> mDb;
    std::unique_ptr<CodeTable> mTable;
    Rows mElements;  ///< Those committed, in cover order.
    FreshCover mFresh;
    uint64_t mNumCandidates = 0;
};

}  // namespace

// Works in two passes, since a code's length depends on totals that are known only after all rows
// are covered.
FreshCover::FreshCover(const TableCase& rule, const Database& db, const Rows& elementItems,
                       CTInitType init) {
    const size_t numElements = elementItems.size();
    std::vector<Use> uses(numElements + db.GetAlphabetSize());
    // Each distinct prefix of a row's code sequence is one tree node. Rows coded A B and A C give
    // three nodes: A, A B and A C.
    std::set<std::vector<size_t>> nodes;
    const bool byTree = rule.tree && !db.HasBinSizes();
    for (uint32_t r = 0; r < db.GetNumRows(); ++r) {
        // A row with a usage count of 4 counts as four rows in usages and items, but appears once
        // in the row list.
        const uint32_t weight = db.GetRow(r).usageCount;
        std::vector<size_t> path;
        for (const auto& [code, numItems] : CodesOf(rule, db.GetRow(r).GetValues(), elementItems)) {
            stats.usgCountSum += weight;
            uses[code].usage += weight;
            uses[code].numItems += weight * numItems;
            uses[code].rows.push_back(r);
            path.push_back(code);
            if (byTree && nodes.insert(path).second) ++uses[code].numNodes;
        }
    }

    if (byTree) stats.encDbSize = 2 * std::log2(3.0);
    for (size_t code = 0; code < uses.size(); ++code) {
        const Use& use = uses[code];
        // An unused code has share 0, whose logarithm is infinite; it adds to no size and no
        // count.
        if (use.usage == 0) continue;
        // By plain usage, a code used 2 times out of 8 has share 1/4 and costs 2 bits: 4 bits in
        // the database size, and 2 bits plus its standard length in the table size.
        const double share = byTree            ? use.numNodes / (3.0 * nodes.size())
                             : rule.itemCounts ? 1.0 * use.numItems / db.GetNumItems()
                                               : 1.0 * use.usage / stats.usgCountSum;
        const bool isElement = code < numElements;
        ++(isElement ? stats.numSetsUsed : stats.alphItemsUsed);
        stats.encDbSize -= (byTree ? use.numNodes : use.usage) * std::log2(share);
        stats.encCTSize += -std::log2(share) + (isElement ? db.CalcStdLength(elementItems[code])
                                                          : db.GetStdLengths()[code - numElements]);
    }
    if (init == CTInitType::Empty) stats.encCTSize -= db.GetStdCtSize();
    stats.size = stats.encDbSize + stats.encCTSize;
    // Splits the common list where the item codes begin, so that `items[i]` belongs to item i.
    elements.assign(uses.begin(), uses.begin() + numElements);
    items.assign(uses.begin() + numElements, uses.end());
}

Rows ElementsOf(const CodeTable& table) {
    Rows items;
    for (const Code& code : table.GetCodes()) items.push_back(code.set->GetValues());
    return items;
}

// The elements come from the table itself, so their order is taken as given. Sizes are those of a
// table with a standard start.
void ExpectFreshCover(const CodeTable& table, const TableCase& rule) {
    ExpectSameCover(table, FreshCover(rule, table.GetDatabase(), ElementsOf(table)), rule);
}

void ExpectFreshCovers(const TableCase& rule, ItemSetType type, bool binned, uint32_t seed,
                       CTInitType init) {
    SCOPED_TRACE(testing::Message()
                 << ItemSet::TypeToString(type) << (binned ? " binned" : "")
                 << (init == CTInitType::Empty ? ", empty start" : "") << ", seed " << seed);
    Driver driver(rule, type, binned, seed, init);
    driver.ExpectSettled();
    // Makes 49 random changes with a reload at step 25. The loop looks for failures itself,
    // because a failed ASSERT only leaves the function it is in.
    for (int step = 0; step < 50 && !testing::Test::HasFailure(); ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        step == 25 ? driver.Reload() : driver.Step();
    }
}

}  // namespace kav::test
