#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "qtils/Config.h"
#include "zaro/db/Database.h"

namespace kav {

/// A depth-first search in which every item carries the rows that hold it, and a longer set's rows
/// are the intersection of two such lists. It prints what it finds, and serves one search.
///
/// Supports count rows, whatever their bin counts. The items are the alphabet's leading ones, up to
/// the first that is in fewer than `minsup` rows; a longer set needs more than `minsup` rows.
class EclatMiner {
public:
    /// Reads `minsup`, `maxsup`, `minlen` and `maxlen`, and keeps nothing of its arguments.
    EclatMiner(const Database& db, const Config& config) { SetupEclat(db, config); }

    /// Refuses a threshold that the constructor would refuse, and thresholds between which no set
    /// lies, before a database is read.
    static void CheckSettings(const Config& config);

    /// Prints every frequent set with its perfect extensions: the items that all its rows hold.
    /// A line also stands for the set's unions with any of those. Says whether it printed one.
    bool MineFIS();
    /// Prints the sets of the highest support among those that the search reaches: `minsup` rises
    /// to the highest support found so far, and a set is grown only into one above it, so of the
    /// sets that tie for the highest support some may be passed over. Says whether it printed one.
    bool MineMFIS();

    /// The thresholds need no adjusting once they are set up.
    void AdjustEclatParameters() {}

    void OutputSet(std::span<const Item> items, uint32_t support);
    void OutputSet(std::span<const Item> items, uint32_t support, std::span<const Item> extensions);

private:
    /// An item that can follow the prefix, with the rows that hold both.
    struct Branch {
        Item item;
        RowList rows;
    };
    using Level = std::vector<Branch>;

    enum class Goal { Frequent, MostFrequent };

    void SetupEclat(const Database& db, const Config& config);
    void ListRows(const Database& db);
    /// Prints what is still waiting, and lets go of the row lists.
    void CleanupEclat();

    void MineFISDFS(const Level& level) { Search(level, Goal::Frequent); }
    void MineMFISDFS(const Level& level) { Search(level, Goal::MostFrequent); }
    void Search(const Level& level, Goal goal);
    /// The level below a branch. Its perfect extensions join `mExtensions` instead.
    Level Extend(const Branch& branch, std::span<const Branch> later);
    void ReportPrefix(uint32_t support, Goal goal);

    void BufferSet(std::span<const Item> items, uint32_t support);
    void OutputBufferedSets();

    uint32_t minsup = 0;
    uint32_t maxsup = 0;  ///< Only sets of a lower support are reported.
    uint32_t minlen = 0;  ///< Shorter rows do not count either.
    uint32_t maxlen = 0;

    Level mItems;
    std::vector<Item> mPrefix;
    std::vector<Item> mExtensions;

    std::vector<std::vector<Item>> mBuffer;  ///< The sets of the highest support so far.
    uint32_t mBufferSupport = 0;
    std::string mOutput;  ///< Lines wait here, as the console is flushed after every text.
    bool mPrintedSet = false;
};

}  // namespace kav
