/*
 * Draws synthetic rows and writes them as lines of item numbers, with one `Dice` per written file.
 * Each writer first draws a small stock of patterns, then hands `WriteRows` a maker that builds
 * one row per call from that stock plus some noise. Every draw advances the same engine, so
 * adding, dropping or reordering a draw changes all the data after it.
 */
#include "Generator.h"

#include <random>
#include <set>
#include <vector>

#include "qtils/FileWriter.h"

namespace kav::bench {
namespace {

using Row = std::vector<uint32_t>;

/// The standard's distributions differ between libraries; its engines do not.
class Dice {
public:
    // `n` must not be 0, the divisor; `Skewed` adds 1 to its inner draw for that reason.
    // `Skewed(3)` gives 0, 1 and 2 with chances of about 11/18, 5/18 and 2/18.
    uint32_t Below(uint32_t n) { return mEngine() % n; }
    /// The smaller the number, the likelier.
    uint32_t Skewed(uint32_t n) { return Below(Below(n) + 1); }

private:
    std::mt19937 mEngine{1};
};

template <class RowMaker>
void WriteRows(const std::string& path, uint32_t numRows, RowMaker makeRow) {
    WriteFile(path, "Could not write the generated data.", [&](FileWriter& file) {
        for (uint32_t row = 0; row < numRows; ++row) file.Print("%s\n", Join(makeRow()));
    });
}

}  // namespace

void WriteTable(const std::string& path, uint32_t numRows, uint32_t numColumns) {
    constexpr uint32_t kNumValues = 3, kNumTemplates = 8, kOneCellInStrays = 8;
    Dice dice;
    const auto drawValue = [&](uint32_t column) {
        // Columns own disjoint ranges of items: column 2 draws from 6 to 8. A row thus stays
        // ascending and free of duplicates.
        return column * kNumValues + dice.Skewed(kNumValues);
    };
    std::vector<Row> templates(kNumTemplates);
    for (Row& row : templates) {
        for (uint32_t column = 0; column < numColumns; ++column) row.push_back(drawValue(column));
    }
    WriteRows(path, numRows, [&] {
        Row row = templates[dice.Skewed(kNumTemplates)];
        for (uint32_t column = 0; column < numColumns; ++column) {
            // About one cell in eight is drawn anew, which may give the template's value again.
            if (dice.Below(kOneCellInStrays) == 0) row[column] = drawValue(column);
        }
        return row;
    });
}

void WriteBaskets(const std::string& path, uint32_t numRows, uint32_t numItems) {
    constexpr uint32_t kNumBundles = 2000, kMaxExtraItems = 6, kMaxBundles = 3;
    Dice dice;
    const auto drawItems = [&](uint32_t atLeast) {
        Row items(atLeast + dice.Below(kMaxExtraItems));
        for (uint32_t& item : items) item = dice.Skewed(numItems);
        return items;
    };
    std::vector<Row> bundles(kNumBundles);
    for (Row& bundle : bundles) bundle = drawItems(2);
    WriteRows(path, numRows, [&] {
        const Row loose = drawItems(1);
        // The set sorts the items and drops those that the loose items and the zero to two bundles
        // share.
        std::set<uint32_t> basket(loose.begin(), loose.end());
        for (uint32_t left = dice.Below(kMaxBundles); left > 0; --left) {
            const Row& bundle = bundles[dice.Skewed(kNumBundles)];
            basket.insert(bundle.begin(), bundle.end());
        }
        return basket;
    });
}

}  // namespace kav::bench
