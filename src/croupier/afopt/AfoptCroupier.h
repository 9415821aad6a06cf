#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "croupier/FrequentSetCroupier.h"

namespace kav {

namespace Afopt {
class AfoptMiner;
class MemoryOut;
}  // namespace Afopt

/// Mines all frequent sets, or the closed ones, with the AFOPT engine: to a file, to memory or to
/// a histogram.
class AfoptCroupier final : public FrequentSetCroupier {
public:
    AfoptCroupier();
    /// `key` is the setting that gave the tag, which a failure names.
    explicit AfoptCroupier(const std::string& tag, std::string_view key = "iscname");
    explicit AfoptCroupier(const Config& config);
    ~AfoptCroupier() override;

    /// Refuses a pattern type other than all and closed, before anything is mined.
    void Configure(const std::string& tag, std::string_view key);

    /// "all" or "cls".
    std::string GetPatternTypeStr() const override;

    using Croupier::MinePatternsToFile;
    /// Writes the collection at exactly `outFile`, in the file type that its extension names, or
    /// else in the store file type.
    bool MinePatternsToFile(const std::string& dbName, const std::string& outFile,
                            const Database* db) override;
    bool MyMinePatternsToFile(const std::string& dbName, const std::string& outFile);
    bool MyMinePatternsToFile(const Database& db, const std::string& outFile);

    /// Entry i counts the patterns of length i, up to the longest row, or those of support i, up
    /// to the number of transactions.
    Histogram MineHistogram(const Database* db, bool byLength);
    void InitHistogramMining(const Database& db, bool byLength);
    void HistogramMiningIsHistoryCBFunc(const Histogram& histogram) override;

    void InitOnline(const Database& db) override;
    void MinerIsErVolVanCBFunc(ItemSetList sets) override;

private:
    void RequireMinableType() const;
    void MineOnline() override;
    uint32_t GetMaxSetLength() const override;
    Afopt::MemoryOut& GetMemoryOut() const;

    std::unique_ptr<Afopt::AfoptMiner> mMiner;
    Histogram mHistogram;
};

}  // namespace kav
