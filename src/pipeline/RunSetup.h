#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "blocks/dwisk/ReportSchedule.h"
#include "pipeline/RunDirectory.h"

// The steps between making a compressor, with whichever factory, and running it.

namespace kav {

class Database;
class ItemSetCollection;
enum class PruneStrategy;

/// Announces the run, copies the instance into its directory, and sets the compressor up from
/// `prunestrategy`, the report keys and `initct`. The marker file is the caller's to write.
void PrepareRun(DwiskAlgo& compressor, const Config& config, Database& db,
                ItemSetCollection& collection, const RunDirectory& directory,
                const std::string& tag);

/// Applies `reportsup`, `reportcnd` and `reportacc`, and the three keys that say what they write.
void ConfigureReports(DwiskAlgo& compressor, const Config& config);

// A bad setting is found before the database is read and the candidates are mined, with the
// failure that the run would meet.

/// The representation of a compressor that is made before the database is read, only to check
/// the settings: the factories know the same names in every representation.
constexpr ItemSetType kStandInType = ItemSetType::Uint16;

/// Fails as `PrepareRun` would on `prunestrategy`, `initct` and the report keys, and as the
/// candidates would on `loadall` and `iscifmined`; returns the strategy.
PruneStrategy CheckRunWords(const Config& config);

/// The same, and fails as the run would where the compressor cannot work with that strategy or on
/// the threads that there are.
void CheckRunSettings(const DwiskAlgo& compressor, const Config& config);

/// What a key such as `reportsupwhat` asks for; "all" when it is absent.
ReportType ReadReportType(const Config& config, std::string_view key);

void PrintNumCandidates(const ItemSetCollection& collection);

/// Fails as `ProvideFamilyCollection` would where it has to mine `iscname`, before the database
/// is read.
void CheckFamilyCollection(const Config& config, bool makesCandidates);

/// For a task with a choice of compressor families: the collection `iscname`, or an empty one when
/// the compressor makes its own candidates.
std::unique_ptr<ItemSetCollection> ProvideFamilyCollection(const Config& config, const Database& db,
                                                           bool makesCandidates);

/// Runs `run`, which returns its run directory ending in a separator, and then notes there in
/// time.log how long it took. That file marks a whole run: it is written last, and left out when
/// a result of the run could not be written.
std::string Timed(const std::function<std::string()>& run);

/// The run directory of a task with a choice of compressor families. Its name joins the tag, the
/// first word of `algo`, the compressor's short name, `prunestrategy` and the time stamp; without
/// a time stamp the directory is claimed from `start`, when the run began, on (0: now).
RunDirectory MakeFamilyRunDirectory(const DwiskAlgo& compressor, const Config& config,
                                    const std::string& tag, const std::string& timeStamp = {},
                                    std::time_t start = 0);

}  // namespace kav
