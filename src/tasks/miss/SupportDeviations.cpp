/*
 * Measures how far the supports of item sets in completed data lie from the supports those sets
 * carry. The reference sets are loaded whole, from a stored collection or from a new mining run.
 * `CalculateEpsDeltaAccuracy` fills the estimates into the damaged rows, counts each set again and
 * files the distance in a `SupportDeviations`, which later answers what share moved by a given
 * limit or more.
 */
#include "tasks/miss/SupportDeviations.h"

#include <algorithm>
#include <limits>

#include "pipeline/KavMain.h"
#include "tasks/miss/Completions.h"
#include "tasks/recovery/Accuracy.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

ItemSetList TakeSets(ItemSetCollection& collection) {
    ItemSetList sets(collection.GetNumItemSets());
    for (ItemSetPtr& set : sets) set = collection.GetNextItemSet();
    return sets;
}

}  // namespace

uint64_t SupportDeviations::CountAll() const {
    // The distances are 32-bit keys, so all of them lie below this 64-bit limit.
    return CountBelow(std::numeric_limits<uint64_t>::max());
}

uint64_t SupportDeviations::CountBelow(uint64_t limit) const {
    uint64_t count = 0;
    for (const auto& [deviation, numSets] : mNumSets) {
        // The limit itself is excluded, which lets `ShareFrom` include it.
        if (deviation < limit) count += numSets;
    }
    return count;
}

std::optional<double> SupportDeviations::ShareFrom(uint64_t limit) const {
    const uint64_t total = CountAll();
    if (total == 0) return std::nullopt;
    // For distances 0, 0, 2 and 5 and a limit of 2, two of the four sets lie below it, so the
    // share is 0.5.
    return static_cast<double>(total - CountBelow(limit)) / static_cast<double>(total);
}

ItemSetList ProvideReferenceSets(const std::string& iscName, const Database& db) {
    // A name that stands for other data cannot supply the sets of `db`, so they are mined from
    // `db` itself.
    if (NamesOtherDatabase(iscName, db)) return MineReferenceSets(iscName, db);
    const MiningOptions options{
        .loadAll = true, .storeType = IscFileType::Text, .chunkType = IscFileType::Text};
    return TakeSets(*KavMain::ProvideItemSetCollection(iscName, db, options));
}

ItemSetList MineReferenceSets(const std::string& iscName, const Database& db,
                              std::string_view key) {
    return TakeSets(*KavMain::MineItemSetCollection(
        iscName, db, {.ifMined = IfMined::Zap, .loadAll = true, .nameKey = key}));
}

SupportDeviations CalculateEpsDeltaAccuracy(const DamagedDatabase& damaged,
                                            std::span<const ItemSetPtr> sets,
                                            const RowValues& estimates) {
    std::vector<Completion> scored;
    for (uint32_t row = 0; row < damaged.GetNumRows(); ++row) {
        // Estimates beyond the number of values lost are dropped, just as in the accuracy, so that
        // surplus guesses do not raise supports.
        const auto values = ScoredEstimates(estimates[row], damaged.GetRemoved()[row].size());
        // A row without estimates adds an empty entry, which keeps the index equal to the row
        // number.
        scored.emplace_back(values.begin(), values.end());
    }
    const std::unique_ptr<Database> completed = CompleteDatabase(damaged.GetDatabase(), scored);
    completed->EnableFastDBOccurences();

    SupportDeviations deviations;
    for (const ItemSetPtr& set : sets) {
        const uint32_t support = completed->GetSupport(*set);
        // The supports are unsigned, so the smaller is taken from the larger: 3 - 5 would wrap
        // around to 4294967294.
        deviations.Add(std::max(support, set->support) - std::min(support, set->support));
    }
    return deviations;
}

}  // namespace kav
