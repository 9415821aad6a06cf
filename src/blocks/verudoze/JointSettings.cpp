/*
 * Reads the settings of a joint compression from the configuration. Strategy words are looked up
 * in small tables, and an unknown word throws an error that lists the allowed ones. The minimum
 * support has no key of its own: it is parsed from the end of the collection name. The words can
 * be read alone, which leaves the minimum support at 0, and the full read builds on that, so a bad
 * word is reported before a bad name.
 */
#include "blocks/verudoze/JointSettings.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "qtils/Config.h"
#include "qtils/Format.h"
#include "qtils/Word.h"
#include "qtils/logger/Logger.h"
#include "zaro/isc/IscFile.h"

namespace kav {
namespace {

// The one list of accepted words: both the lookup and the error message use it, so a new strategy
// needs its row here.
constexpr Word<GenerationStrategy> kGenerationStrategies[] = {
    {"gain", GenerationStrategy::Gain},
    {"usg", GenerationStrategy::Usage},
};

constexpr Word<VeruDozeRunStrategy> kRunStrategies[] = {
    {"rcpa", VeruDozeRunStrategy::PostAcceptance},
    {"rcta", VeruDozeRunStrategy::AfterTestingAll},
};

/// The number that begins the text after the tag's last "-", as a count: joint compression knows
/// no fractions. Only the letters of an order code may follow it.
uint32_t MinSupportOf(const std::string& iscName) {
    const std::string tag = IscFile::TagOfName(iscName);
    // Without any "-", `rfind` gives `npos`, and adding 1 wraps to 0, so the whole tag is taken.
    const std::string text = tag.substr(tag.rfind('-') + 1);
    const auto written = StringUtils::SplitLeadingNumber<double>(text);
    // The range is checked before the cast below, since converting a double that does not fit into
    // the integer type is undefined.
    if (!written || written->number < 0 || written->number > std::numeric_limits<uint32_t>::max()) {
        throw Failure("The collection name has no minimum support.",
                      "iscname = " + iscName + "; expected a name such as tictactoe-all-10d");
    }
    const auto support = static_cast<uint32_t>(written->number);
    // An empty rest passes as well. The cast to unsigned char is needed because `isalpha` is
    // undefined for negative values.
    const bool orderCodeFollows = std::ranges::all_of(
        written->rest, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    // "10d" is read as 10 in silence. "2.5d" is cut to 2 and "10d3" has a digit in its rest, so
    // both give a warning, but the run goes on with the number.
    if (written->number != support || !orderCodeFollows) {
        Logger::LogWarning(
            Format("The minimum support is a count: %s is read as %d.", text, support));
    }
    return support;
}

GenerationStrategy GetCandidateGenerationStrategy(const std::string& word) {
    if (const auto strategy = FindWord(kGenerationStrategies, word)) return *strategy;
    throw OperationFailure("GetCandidateGenerationStrategy",
                           "Unknown candidate estimation estrategy!!!",
                           AllowedWords(kGenerationStrategies, "genStrategy", word));
}

VeruDozeRunStrategy GetVeruDozeRunStrategy(const std::string& word) {
    if (const auto strategy = FindWord(kRunStrategies, word)) return *strategy;
    throw OperationFailure("GetVeruDozeRunStrategy", "Unknown run strategy!!!",
                           AllowedWords(kRunStrategies, "runStrategy", word));
}

}  // namespace

JointSettings JointSettings::Read(const Config& config) {
    JointSettings settings = ReadWords(config);
    settings.minSupport = MinSupportOf(config.Read<std::string>("iscname"));
    return settings;
}

JointSettings JointSettings::ReadWords(const Config& config) {
    // The initializers must keep the order in which the struct declares its members; `minSupport`
    // is left out and so takes its default.
    return {
        .reportTranslated = config.Read<bool>("reportTranslated", true),
        .writeStatsFile = config.Read<bool>("writeStatsFile", true),
        .writeReportFile = config.Read<bool>("writeReportFile", true),
        .reEstimateAll = config.Read<bool>("reEstimateAll", false),
        .genStrategy =
            GetCandidateGenerationStrategy(config.Read<std::string>("genStrategy", "gain")),
        .runStrategy = GetVeruDozeRunStrategy(config.Read<std::string>("runStrategy", "rcpa")),
    };
}

}  // namespace kav
