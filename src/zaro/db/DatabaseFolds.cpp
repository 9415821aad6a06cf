/*
 * Divides the rows into folds for cross-validation. Binned rows are split by transaction: a
 * TransactionUrn deals them out at random, so the count of one row can be spread over several
 * folds. Other rows are cut into consecutive runs, which are random only if the rows were shuffled
 * first. Folds hold clones, so the counts of the source stay whole, but shuffling does change its
 * row order.
 */
#include <algorithm>
#include <bit>
#include <utility>

#include "qtils/Format.h"
#include "qtils/RandomUtils.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

/// The transactions of binned rows, to be drawn without replacement. A binary indexed tree over
/// the remaining bin counts finds the row of a draw in logarithmic time.
class TransactionUrn {
public:
    // The size is a power of two above the number of rows, and node 0 is unused. One ascending
    // pass builds the tree, as a node is complete by the time it adds its sum to its parent.
    // Counts 2, 1, 4 give sums 2, 3, 4 in nodes 1 to 3.
    explicit TransactionUrn(const ItemSetList& rows) : mSums(std::bit_ceil(rows.size() + 1)) {
        for (size_t node = 1; node < mSums.size(); ++node) {
            if (node <= rows.size()) {
                mSums[node] += rows[node - 1]->usageCount;
                mLeft += rows[node - 1]->usageCount;
            }
            const size_t parent = node + (node & -node);
            if (parent < mSums.size()) mSums[parent] += mSums[node];
        }
    }

    uint32_t NumLeft() const { return mLeft; }

    /// Takes a random transaction out and returns its row.
    size_t Draw() {
        // Needs at least one transaction left. With counts 2, 1, 4 and place 3, node 2 (sum 3) is
        // not above 3, so row becomes 2 and place 0; node 3 (sum 4) is above 0 and drops to 3. The
        // result is row 2, the third.
        uint32_t place = RandomUtils::UniformUint32(mLeft--);
        size_t row = 0;
        for (size_t step = mSums.size() / 2; step > 0; step /= 2) {
            if (mSums[row + step] > place) {
                // The drawn transaction lies under this node, so its sum falls along with the
                // descent.
                --mSums[row + step];
            } else {
                row += step;
                place -= mSums[row];
            }
        }
        return row;
    }

private:
    std::vector<uint32_t> mSums;
    uint32_t mLeft = 0;
};

// Stops early when the urn is empty, so a late fold can be smaller or have no rows. Rows without a
// draw are left out, and the others carry their number of draws as usageCount.
ItemSetList DrawFold(const ItemSetList& rows, TransactionUrn& urn, uint32_t fold, uint64_t size) {
    constexpr uint32_t kProgressInterval = 100000;
    std::vector<uint32_t> tally(rows.size());
    for (uint64_t drawn = 1; drawn <= size && urn.NumLeft() > 0; ++drawn) {
        ++tally[urn.Draw()];
        if (urn.NumLeft() % kProgressInterval == 0) {
            Print("\rPartition %d - %u left - size %d\t\t\t", fold, urn.NumLeft(), drawn);
        }
    }
    Print("\r Creating partition %d\t\t\t\t\t\t", fold);

    ItemSetList foldRows;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (tally[row] == 0) continue;
        foldRows.push_back(rows[row]->Clone());
        foldRows.back()->usageCount = tally[row];
    }
    return foldRows;
}

}  // namespace

std::vector<ItemSetList> Database::SplitForCrossValidation(uint32_t numFolds, bool randomize) {
    if (numFolds == 0) throw Failure("A database cannot be split into 0 folds.");
    if (randomize) RandomizeRowOrder();
    // Rounded up, in 64 bits so that the sum cannot wrap: 10 transactions in 3 folds gives 4, so
    // the folds get 4, 4 and 2.
    const uint64_t foldSize = (uint64_t{numTransactions} + numFolds - 1) / numFolds;
    std::vector<ItemSetList> folds;
    if (hasBinSizes && numFolds > 1) {
        TransactionUrn urn(rows);
        for (uint32_t fold = 0; fold < numFolds; ++fold) {
            folds.push_back(DrawFold(rows, urn, fold, foldSize));
        }
    } else {
        for (std::span<const ItemSetPtr> rest = rows; folds.size() < numFolds;) {
            // The cap serves the last folds, which may find fewer rows or none, and a single
            // binned fold, whose size counts transactions rather than rows.
            folds.push_back(CloneAll(rest.first(std::min<size_t>(foldSize, rest.size()))));
            rest = rest.subspan(folds.back().size());
        }
    }
    return folds;
}

DatabaseList Database::SplitForCrossValidationIntoDBs(uint32_t numFolds, bool randomize) {
    DatabaseList parts;
    for (ItemSetList& fold : SplitForCrossValidation(numFolds, randomize)) {
        parts.push_back(MakePart(std::move(fold)));
        parts.back()->columnDefinition = CloneAll(columnDefinition);
        parts.back()->classDefinition = classDefinition;
    }
    return parts;
}

}  // namespace kav
