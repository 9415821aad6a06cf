#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "croupier/FrequentSetCroupier.h"
#include "croupier/apriori/AprioriMiner.h"

namespace kav {

/// Mines all frequent sets up to a maximum length, as in "chess-maxlen[3]-2000d", from a database
/// without bin sizes. It always mines to memory, and writes a file from there.
class AprioriCroupier final : public FrequentSetCroupier {
public:
    static constexpr uint32_t kNoMaxLength = std::numeric_limits<uint32_t>::max();

    /// Whether the pattern type has the form "maxlen[3]".
    static bool IsLengthLimited(std::string_view patternType);

    AprioriCroupier();
    /// `key` is the setting that gave the tag, which a failure names.
    explicit AprioriCroupier(const std::string& tag, std::string_view key = "iscname");
    explicit AprioriCroupier(const Config& config);

    /// A pattern type that names no length sets no limit; closed sets are refused.
    void Configure(const std::string& tag, std::string_view key);

    std::string GetPatternTypeStr() const override { return mPatternType; }

    using Croupier::MinePatternsToFile;
    /// The extension of `outFile` names the file type; without one the file is text, in ".isc".
    bool MinePatternsToFile(const std::string& dbName, const std::string& outFile,
                            const Database* db) override;

    void InitOnline(const Database& db) override;

private:
    void WordProgressLines();
    void MineOnline() override;
    uint32_t GetMaxSetLength() const override { return mMiner->GetNumLevelsBuilt(); }

    uint32_t mMaxLength = kNoMaxLength;
    std::optional<AprioriMiner> mMiner;
};

}  // namespace kav
