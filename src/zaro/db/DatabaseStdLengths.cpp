/*
 * Derives a standard code length for each item from its count, sums these lengths for item sets,
 * and saves or restores them as text. The lengths lie in an array indexed by item, with 0 at the
 * gaps of the alphabet, so the alphabet has to be counted before they are computed or read. The
 * file has a line for the format, one for the alphabet size and Laplace flag, and then one length
 * per item in alphabet order, without item numbers.
 */
#include "qtils/FileWriter.h"
#include "qtils/HeaderFields.h"
#include "qtils/ScopedValue.h"
#include "zaro/CodeLength.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"
#include "zaro/itemstructs/ItemSetForms.h"

namespace kav {
namespace {

constexpr std::string_view kMagic = "kavstdlen-1.0";

// Each length is rounded to float before it is added, and the sum is kept in float too, so it can
// differ slightly from a sum in double. Both CalcStdLength overloads come here and thus round
// alike.
template <class Items>
double SumInSinglePrecision(const Items& items, const std::vector<double>& lengths) {
    float sum = 0;
    items.ForEach([&](Item item) {
        // Catches items beyond the array; an item in a gap below its end adds 0.
        if (item >= lengths.size()) throw ItemNotInAlphabet(item);
        sum += static_cast<float>(lengths[item]);
    });
    return sum;
}

std::string ReadFailure(std::string_view message) {
    return Format("Database::ReadStdLengths() -- %s", message);
}

}  // namespace

void Database::ComputeStdLengths(bool laplace) {
    PrintAbove(2, " * Standard lengths:\tcomputing...");
    stdLengths.assign(GetAlphabetBound(), 0);
    stdLaplace = laplace;
    stdDbSize = stdCtSize = 0;
    for (const auto& [item, count] : alphabet) {
        if (laplace) {
            // Every count gets 1 extra and the total grows by the alphabet size, so the shares
            // still add up to 1: counts 3 and 0 become 4 of 5 and 1 of 5. Thus an unseen item has
            // a length too.
            stdLengths[item] = CalcCodeLength(count + 1, numItems + alphabet.size());
        } else if (count > 0) {
            stdLengths[item] = CalcCodeLength(count, numItems);
        }
        // The database size weighs each length by the item's count, whereas stdCtSize takes each
        // item once and is doubled after the loop.
        stdDbSize += count * stdLengths[item];
        stdCtSize += stdLengths[item];
    }
    stdCtSize *= 2;
    PrintAbove(2, "\r * Standard lengths:\tcomputed.   \n * Standard db size:\t%f\n", stdDbSize);
}

// Keeps the choice of correction made by the last computation or file read.
void Database::RecomputeStdLengthsQuietly() {
    const ScopedValue quiet(Zaro::sOutputLevel, 0);
    ComputeStdLengths(stdLaplace);
}

void Database::CalcStdLength(ItemSet& set) const {
    set.stdLength = VisitType(set.GetType(), [&]<ItemSetType T>(TypeTag<T>) {
        return SumInSinglePrecision(ItemsOf<T>(set), stdLengths);
    });
}

double Database::CalcStdLength(std::span<const Item> items) const {
    return SumInSinglePrecision(ValueArray<>::View(items), stdLengths);
}

void Database::WriteStdLengths(const std::string& path) const {
    WriteFile(path, "Database::WriteStdLengths() -- Cannot open file.", [&](FileWriter& file) {
        file.Print("%s\n%d %d\n", kMagic, alphabet.size(), stdLaplace ? 1 : 0);
        for (const auto& [item, count] : alphabet) file.Print("%f\n", stdLengths.at(item));
    });
}

// Reads into a local array and assigns it once all lines have passed, so a bad file leaves the
// present lengths in place.
void Database::ReadStdLengths(const std::string& path) {
    LineReader reader(path, ReadFailure("Cannot open file."));
    if (reader.RequireLine(ReadFailure("Cannot read first line from file.")) != kMagic) {
        throw reader.Error(ReadFailure("Unknown format."));
    }
    // A missing line is read as an empty one and is then refused as an incorrect header.
    LineScanner header(reader.NextLine().value_or(""), reader);
    const std::optional<size_t> size = header.TakeNumber<size_t>();
    const std::string_view flag = header.TakeWord();
    if (!size || flag.empty()) throw reader.Error(ReadFailure("Incorrect header."));
    const bool laplace = HeaderFields(reader).Flag("laplace", flag);
    header.ExpectEnd();
    // Just the number of items can be compared, as the file does not name them. Lengths are
    // matched to items by order, so the file has to come from the same alphabet.
    if (*size != alphabet.size()) {
        throw reader.Error(
            ReadFailure(Format("Incorrect alphabet size: %d != %d", *size, alphabet.size())));
    }

    std::vector<double> lengths(GetAlphabetBound());
    for (const auto& [item, count] : alphabet) {
        const auto length = LineScanner(reader.NextLine().value_or(""), reader).TakeNumber<float>();
        if (!length) throw reader.Error(ReadFailure("Could not read std length."));
        // A code length is a count of bits; one beyond this would overflow the sizes built on it.
        constexpr float kMostBits = 1e6f;
        // Written as a negation so that NaN is refused as well: its comparisons are all false.
        if (!(*length >= 0 && *length <= kMostBits)) {
            throw reader.Error(ReadFailure("A std length must be from 0 to 1000000 bits."),
                               Format("item %d", item));
        }
        lengths[item] = *length;
    }
    stdLengths = std::move(lengths);
    stdLaplace = laplace;
}

}  // namespace kav
