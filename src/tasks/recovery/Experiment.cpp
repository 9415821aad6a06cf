#include "tasks/recovery/Experiment.h"

#include <algorithm>
#include <vector>

#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/Format.h"
#include "qtils/RandomUtils.h"

namespace kav {
namespace {

std::unique_ptr<Database> MergeOthers(const DatabaseList& folds, const Database& leftOut) {
    std::vector<const Database*> others;
    for (const std::unique_ptr<Database>& fold : folds) {
        if (fold.get() != &leftOut) others.push_back(fold.get());
    }
    return Database::Merge(others);
}

}  // namespace

uint32_t ReadChaos(const Config& config) { return config.Read<uint32_t>("chaos", 0); }

uint32_t SeedFromChaos(const Config& config) {
    const uint32_t chaos = ReadChaos(config);
    if (chaos == 0) {
        RandomUtils::Init();
    } else {
        RandomUtils::Init(chaos);
    }
    return chaos;
}

uint32_t ReadNumRuns(const Config& config, std::string_view key) {
    const auto count = config.Read<uint32_t>(key, 1);
    if (count == 0) throw Failure(Format("Setting '%s' must be at least 1.", key));
    return count;
}

bool NamesOtherDatabase(const std::string& iscName, const Database& db) {
    const bool isTag = std::ranges::count(iscName, '-') >= 2;
    const std::string name = DatabaseNameOf(iscName);
    return isTag && name != db.GetName() && name != db.GetFilename();
}

bool ReadLaplaceOffset(const Config& config) { return config.ReadSwitch("lpcOffset", false); }

DamagedTable CompressDamaged(const DamagedDatabase& damaged, const Config& config) {
    DamagedTable compressed{.database = damaged.GetDatabase().Clone()};
    compressed.database->CountAlphabet();
    // The sizes of the table start from the standard code of the rows that it covers.
    compressed.database->RecomputeStdLengthsQuietly();
    compressed.table = KavMain::CreateCodeTable(*compressed.database, config);
    return compressed;
}

void ForEachFold(Database& db, uint32_t numFolds,
                 const std::function<void(const Database&, Database&)>& visit) {
    // Further folds would all be empty, but a fold needs another to be trained on.
    numFolds = std::min(numFolds, std::max(db.GetNumTransactions(), 2u));
    const DatabaseList folds = db.SplitForCrossValidationIntoDBs(numFolds, /*randomize=*/false);
    for (const std::unique_ptr<Database>& fold : folds) {
        // The fold size is rounded up, which can leave nothing for the last ones.
        if (fold->GetNumRows() > 0) visit(*fold, *MergeOthers(folds, *fold));
    }
}

}  // namespace kav
