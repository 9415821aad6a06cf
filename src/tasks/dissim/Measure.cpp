/*
 * Turns encoded lengths into the dissimilarity of two databases. Each database is encoded under
 * its own table and under the other's, each pair of lengths becomes a relative excess, and the
 * larger excess is the result. `RequireSameItems` is the separate check that the two alphabets can
 * be compared at all.
 */
#include "tasks/dissim/Measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Format.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

// Own 200 and foreign 250 bits give 0.25. The result is negative when the foreign table does
// better: 150 bits give -0.25.
double RelativeExcess(const EncodedLengths& lengths) {
    const auto [own, foreign] = lengths;
    // Lengths that differ by rounding alone, or that are both 0 bits, are no distance apart.
    const bool differ = std::isnan(foreign) || IsSmaller(own, foreign) || IsSmaller(foreign, own);
    // An own length of 0 with a longer foreign one divides to infinity.
    return differ ? (foreign - own) / own : 0;
}

/// Per item the value that it had in the user's data.
std::vector<Item> ValuesOf(const Database& db) {
    const ItemTranslator* translator = db.GetItemTranslator();
    return translator ? translator->GetValues() : ItemsIn(db.GetAlphabet());
}

}  // namespace

double EncodedLength(const Database& db, CodeTable& table) {
    // NaN compares false with everything, while infinity ranks as the longest length.
    const double length = table.SumRowLengths(db);
    // A table without any usage has no code at all.
    return std::isnan(length) ? std::numeric_limits<double>::infinity() : length;
}

Distance DistanceBetween(const EncodedLengths& first, const EncodedLengths& second) {
    // Given a list, `std::minmax` returns values and not references, so nothing refers to the
    // temporaries afterwards.
    const auto [smaller, larger] = std::minmax({RelativeExcess(first), RelativeExcess(second)});
    return {smaller, larger};
}

double Dissimilarity(const Database& db1, CodeTable& table1, const Database& db2,
                     CodeTable& table2) {
    return DistanceBetween({EncodedLength(db1, table1), EncodedLength(db1, table2)},
                           {EncodedLength(db2, table2), EncodedLength(db2, table1)})
        .maxD;
}

void RequireSameItems(const Database& first, const Database& second) {
    const bool sameSize = first.GetAlphabetSize() == second.GetAlphabetSize();
    // Order counts: the same values under different item numbers are a mismatch.
    if (sameSize && ValuesOf(first) == ValuesOf(second)) return;
    throw Failure(
        Format("The %s of the two databases differ. Convert one with 'usealphabetfrom' or "
               "'usealphabetsize', and compress it again.",
               sameSize ? "item translators" : "alphabets"),
        Format("%s has %d items, %s has %d", first.GetFullPath(), first.GetAlphabetSize(),
               second.GetFullPath(), second.GetAlphabetSize()));
}

}  // namespace kav
