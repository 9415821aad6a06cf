#pragma once

#include <optional>
#include <span>
#include <vector>

#include "croupier/afopt/Output.h"
#include "zaro/db/Database.h"

namespace kav::Afopt {

/// One row. Its items are valid until the next row is asked for.
struct Transaction {
    std::span<const Item> items;
    Counts counts;
};

/// Hands out the rows of a database, scan after scan.
class Data {
public:
    /// Tells the sink what kind of data it is.
    Data(const Database& db, Output& sink) : mRows(db.GetRows()) {
        sink.hasSepNumRows = db.HasBinSizes();
        sink.printParameters();
    }

    /// Passes over rows without items or without weight. Gives nothing at the end of a scan, and
    /// then starts again.
    std::optional<Transaction> getNextTransaction() {
        while (mCursor < mRows.size()) {
            const ItemSet& row = *mRows[mCursor++];
            row.GetValuesIn(mItems);
            if (mItems.empty() || row.usageCount == 0) continue;
            return {{mItems, {row.usageCount, 1, Scramble(mCursor)}}};
        }
        mCursor = 0;
        return std::nullopt;
    }

private:
    /// Not linear, so that different rows seldom add up to the same.
    static uint32_t Scramble(uint64_t number) {
        constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
        number *= kGoldenRatio;
        return (number ^ number >> 32) * kGoldenRatio >> 32;
    }

    const ItemSetList& mRows;
    size_t mCursor = 0;
    std::vector<Item> mItems;
};

}  // namespace kav::Afopt
