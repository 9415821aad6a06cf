/*
 * Sets up and carries out one AFOPT run, from choosing a sink to reporting the summary. Online
 * runs use a sink made in the constructor that calls the croupier back, while file runs make their
 * own sink for a path. Both pass through Mine, which picks all or closed sets, and then through
 * Run, which scans the database, lets the chosen growth report its patterns and finishes the sink.
 * The growth itself is supplied as a callable, so both kinds share the same order of steps.
 */
#include "croupier/afopt/AfoptMiner.h"

#include "croupier/afopt/AllSetGrowth.h"
#include "croupier/afopt/FSout.h"
#include "croupier/afopt/HistogramOut.h"
#include "croupier/afopt/MemoryOut.h"
#include "croupier/afopt/closed/ClosedSetGrowth.h"
#include "qtils/Word.h"
#include "zaro/Zaro.h"

namespace kav::Afopt {
namespace {

constexpr Word<PatternType> kPatternTypes[] = {{"all", PatternType::All},
                                               {"closed", PatternType::Closed}};

// Only the exact words of the table are accepted, so "cls" must have become "closed" before it
// gets here.
PatternType ParsePatternType(const std::string& word) {
    if (const auto type = FindWord(kPatternTypes, word)) return *type;
    throw OperationFailure("AfoptMiner", "Can only mine all or closed frequent item sets.",
                           AllowedWords(kPatternTypes, "pattern type", word));
}

CParameters MakeParameters(const Database& db, uint32_t minSupport, PatternType type) {
    constexpr size_t kSmallestRing = size_t{32} << 20;
    // Made first because its default bufferSize is the upper limit of the clamp below, and must
    // not be less than 32 MiB. A cap of 40 MiB would give a ring of 20 MiB, which is raised to 32
    // MiB; a large cap leaves the default.
    CParameters parameters{db.GetName(), minSupport, type};
    // The ring leaves half of a low memory cap to the mined sets.
    parameters.bufferSize =
        std::clamp<size_t>(Zaro::GetMaxMemUse() / 2, kSmallestRing, parameters.bufferSize);
    return parameters;
}

std::unique_ptr<Output> MakeSink(const Database& db, Croupier& croupier, MineGoal goal) {
    if (goal == MineGoal::Memory) return std::make_unique<MemoryOut>(db, croupier);
    return std::make_unique<HistogramOut>(db, croupier, goal == MineGoal::LengthHistogram);
}

/// The frame of every run. The growth's trees are gone before the sink finishes.
template <class Grow>
void Run(const Database& db, uint32_t minSupport, Output& sink, Grow grow) {
    Data data(db, sink);
    CScanDBMine scanner(data);
    // The scan must come before the growth, which works from the ranking of the frequent items
    // that it returns.
    const Ranking ranking = scanner.ScanDBCountFreqItems(minSupport);
    PatternReporter reporter(sink, scanner.GetMaxRowLength());
    grow(scanner, ranking, reporter);
    // Called once, after the last pattern, since the summary covers the whole run. If the growth
    // throws, the sink is never told that it has finished.
    sink.finished(reporter.GetSummary());
}

void Mine(const Database& db, const CParameters& parameters, Output& sink) {
    const bool all = parameters.patternType == PatternType::All;
    (all ? AfoptMiner::MineAll : AfoptMiner::MineClosed)(db, parameters, sink);
}

void MineToFile(const Database& db, uint32_t minSupport, PatternType type,
                const std::string& path) {
    CParameters parameters = MakeParameters(db, minSupport, type);
    // The path has to be in the parameters before the sink is constructed from them.
    parameters.SetResultName(path);
    FSout sink(parameters);
    Mine(db, parameters, sink);
}

}  // namespace

// An unknown type throws while the members are being initialised, so no miner comes to exist and
// no sink is made. The database is held by reference and must outlive the miner.
AfoptMiner::AfoptMiner(const Database& db, Croupier& croupier, uint32_t minSupport,
                       const std::string& type, MineGoal goal)
    : mDatabase(db),
      mParameters(MakeParameters(db, minSupport, ParsePatternType(type))),
      mSink(MakeSink(db, croupier, goal)) {}

void AfoptMiner::MineOnline() { Mine(mDatabase, mParameters, *mSink); }

void AfoptMiner::MineAll(const Database& db, const CParameters& parameters, Output& sink) {
    Run(db, parameters.minSupport, sink, [&](auto& scanner, auto& ranking, auto& reporter) {
        // The growth is a temporary that ends with this statement, which is what frees its trees
        // before Run finishes the sink.
        AllSetGrowth(parameters.minSupport, reporter).Run(scanner, ranking);
    });
}

void AfoptMiner::MineClosed(const Database& db, const CParameters& parameters, Output& sink) {
    Run(db, parameters.minSupport, sink, [&](auto& scanner, auto& ranking, auto& reporter) {
        // Besides the parameters, this growth takes the number of frequent items and the item
        // bound, both known only after the scan; hence it is built inside the callable.
        ClosedSetGrowth(parameters, ranking.size(), scanner.GetItemBound(), reporter)
            .Run(scanner, ranking);
    });
}

void AfoptMiner::MineAllPatternsToFile(const Database& db, uint32_t minSupport,
                                       const std::string& path) {
    MineToFile(db, minSupport, PatternType::All, path);
}

void AfoptMiner::MineClosedPatternsToFile(const Database& db, uint32_t minSupport,
                                          const std::string& path) {
    MineToFile(db, minSupport, PatternType::Closed, path);
}

}  // namespace kav::Afopt
