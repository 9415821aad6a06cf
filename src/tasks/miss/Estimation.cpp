/*
 * Estimates the missing values of a damaged database, with one list of values per row.
 * ColumnBasedEstimation first makes sure that a technique which needs a code table has one. It
 * then works either by column, choosing each missing value on its own, or by row, where a code
 * table judges a row's missing values together. Minimisation repeats the row-wise draw with tables
 * made from its own results. The last two functions stand apart and go by the usage counts of item
 * sets.
 */
#include "tasks/miss/Estimation.h"

#include <algorithm>
#include <limits>

#include "pipeline/KavMain.h"
#include "qtils/RandomUtils.h"
#include "qtils/Word.h"
#include "tasks/miss/Completions.h"

namespace kav {
namespace {

constexpr Word<EstimationTechnique> kMethods[] = {
    {"mostfrequentitem", EstimationTechnique::MostFrequentItem},
    {"encodedlength", EstimationTechnique::EncodedLength},
    {"dwiskcompletion", EstimationTechnique::DwiskCompletion},
    {"dwiskminimisation", EstimationTechnique::DwiskMinimisation},
    {"random", EstimationTechnique::Random},
};

/// `choose` gives a column's value, or nothing.
template <class Chooser>
RowValues EstimateByColumn(const Database& db, Chooser choose) {
    const Columns columns = ColumnsOf(db);
    RowValues estimates(db.GetNumRows());
    for (uint32_t row = 0; row < db.GetNumRows(); ++row) {
        for (const size_t column : DetermineMissingColumns(db.GetRow(row), columns)) {
            const std::optional<Item> value = choose(columns[column]);
            // A column for which nothing is chosen adds no entry, so a row can end up with fewer
            // values than missing columns.
            if (value) estimates[row].push_back(*value);
        }
    }
    return estimates;
}

RowValues EstimateByRow(const Database& db, CodeTable& table,
                        Completion (*complete)(const ItemSet&, const Columns&, CodeTable&)) {
    const Columns columns = ColumnsOf(db);
    RowValues estimates;
    // Rows are completed in database order, which also fixes the order of the random draws when
    // `complete` is DrawCompletion.
    for (const ItemSetPtr& row : db.GetRows()) estimates.push_back(complete(*row, columns, table));
    return estimates;
}

std::optional<Item> MostFrequentValue(const Column& column, const Alphabet& alphabet) {
    const auto countOf = [&](Item value) {
        const auto entry = alphabet.find(value);
        return entry == alphabet.end() ? 0 : entry->second;
    };
    // The column must hold at least one value. Among equals the first wins: counts of 4, 7 and 7
    // give the second value.
    const Item best = std::ranges::max(column, {}, countOf);
    if (countOf(best) == 0) return std::nullopt;
    return best;
}

RowValues EstimateByMinimisation(const Database& db, CodeTable& firstTable, const Config& config) {
    RowValues estimates = EstimateByRow(db, firstTable, DrawCompletion);
    // The largest double lets the first table's size pass as an improvement, so there is at least
    // one redraw.
    double bestSize = std::numeric_limits<double>::max();
    while (true) {
        const std::unique_ptr<Database> completed = CompleteDatabase(db, estimates);
        const std::unique_ptr<CodeTable> table = KavMain::CreateCodeTable(*completed, config);
        const double size = table->GetCurStats().size;
        // Going on only after a smaller size is what ends the loop: sizes of 900, 850 and 850 stop
        // it at the third table.
        if (!IsSmaller(size, bestSize)) return estimates;
        bestSize = size;
        // Comes after the size is read, so that rounds are compared by tables without the added
        // counts. With a usage of 0 an item set would have an infinitely long code.
        table->AddOneToEachUsageCount();
        estimates = EstimateByRow(db, *table, DrawCompletion);
    }
}

// A technique added to the enum counts as needing a table unless it is excepted here.
bool NeedsCodeTable(EstimationTechnique technique) {
    return technique != EstimationTechnique::MostFrequentItem &&
           technique != EstimationTechnique::Random;
}

}  // namespace

EstimationTechnique StringToEMVt(std::string_view word) {
    return RequireWord(kMethods, word, "method",
                       "MissingValuesTH::StringToEMVt - Unknown EstimationTechnique: ");
}

void CheckHasTable(EstimationTechnique technique, const CodeTable* table) {
    if (table == nullptr && NeedsCodeTable(technique)) {
        throw Failure("This estimation method needs a code table, and there is none.",
                      "a single run makes one only with dmgwhen = first");
    }
}

RowValues ColumnBasedEstimation(const Database& db, CodeTable* table, EstimationTechnique technique,
                                const Config& config) {
    // The cases below dereference `table` without a test of their own and rely on this call.
    CheckHasTable(technique, table);
    switch (technique) {
        case EstimationTechnique::MostFrequentItem:
            return EstimateByColumn(db, [&](const Column& column) {
                return MostFrequentValue(column, db.GetAlphabet());
            });
        case EstimationTechnique::EncodedLength:
            return EstimateByRow(db, *table, FindShortestCompletion);
        case EstimationTechnique::DwiskCompletion: return EstimateByRow(db, *table, DrawCompletion);
        case EstimationTechnique::DwiskMinimisation:
            return EstimateByMinimisation(db, *table, config);
        case EstimationTechnique::Random:
            return EstimateByColumn(db, RandomUtils::UniformChoose<Column>);
    }
    throw OperationFailure("ColumnBasedEstimation", "Unknown EstimationTechnique");
}

const ItemSet& ChooseMostUsedItemSet(std::span<const ItemSetPtr> sets) {
    // The result refers to a set that the list points to and is valid only as long as that set
    // lives.
    return **std::ranges::max_element(sets, {}, [](const auto& set) { return set->usageCount; });
}

Item DetermineMostUsedItem(std::span<const Item> values, std::span<const ItemSetPtr> sets) {
    std::vector<uint64_t> credits(values.size());
    for (const ItemSetPtr& set : sets) {
        const auto held =
            std::ranges::find_if(values, [&](Item value) { return set->IsItemInSet(value); });
        // Credit goes to one value per set. For values 3 and 8, a set {3, 8} used 5 times and a
        // set {8} used 6 times give credits of 5 and 6, so 8 is returned.
        if (held != values.end()) credits[held - values.begin()] += set->usageCount;
    }
    return values[std::ranges::max_element(credits) - credits.begin()];
}

}  // namespace kav
