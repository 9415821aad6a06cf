#pragma once

#include <memory>
#include <string>

#include "croupier/Croupier.h"
#include "croupier/afopt/CParameters.h"
#include "croupier/afopt/Output.h"

namespace kav::Afopt {

enum class MineGoal { Memory = 0, SupportHistogram = 1, LengthHistogram = 2 };

/// Mines all frequent sets, or the closed ones, by pattern growth on prefix trees whose items
/// stand in ascending order of frequency (AFOPT). An object is one run into a sink that it owns and
/// that calls the croupier back. Minimum supports are absolute, and at least 1.
class AfoptMiner {
public:
    /// `type` is "all" or "closed".
    AfoptMiner(const Database& db, Croupier& croupier, uint32_t minSupport, const std::string& type,
               MineGoal goal);

    std::string GetPatternTypeStr() const { return mParameters.GetPatternTypeStr(); }
    Output& GetSink() const { return *mSink; }

    void MineOnline();
    void MineHistogram() { MineOnline(); }

    // One run into any sink.
    static void MineAll(const Database& db, const CParameters& parameters, Output& sink);
    static void MineClosed(const Database& db, const CParameters& parameters, Output& sink);

    // One run into a pattern file.
    static void MineAllPatternsToFile(const Database& db, uint32_t minSupport,
                                      const std::string& path);
    static void MineClosedPatternsToFile(const Database& db, uint32_t minSupport,
                                         const std::string& path);

private:
    const Database& mDatabase;
    CParameters mParameters;
    std::unique_ptr<Output> mSink;
};

}  // namespace kav::Afopt
