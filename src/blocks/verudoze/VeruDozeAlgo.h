#pragma once

#include "blocks/dwisk/DwiskAlgo.h"
#include "zaro/db/Database.h"

namespace kav {

using CodeTableList = std::vector<std::unique_ptr<CodeTable>>;

/// The base of joint compression, which compresses the class splits of one database together. It
/// owns a table per split, and borrows the splits and the configuration.
///
/// `UseThisStuff` with the whole database and `BindCTsToDBs` come first, and then one `Run`. The
/// collection and the report settings play no part.
class VeruDozeAlgo : public DwiskAlgo {
public:
    static constexpr std::string_view NAME = "verudoze";

    static std::unique_ptr<VeruDozeAlgo> CreateAlgo(ItemSetType type, const Config& config,
                                                    size_t numSplits);
    static CodeTableList CreateCombinedCT(ItemSetType type, size_t numSplits);
    /// Fails on "pre": the joint run prunes only after an acceptance, never before a decision. It
    /// needs no compressor, which is made only once the database is split.
    static void CheckPruneStrategy(PruneStrategy strategy);

    /// Starts every table as the standard code table of its split.
    void BindCTsToDBs(const DatabaseList& splits, ItemSetType type, uint32_t maxSetLength);
    void SetIterationReporting(bool report, ReportType style);
    std::string GetShortName() const override { return "a-ct"; }

    /// Compresses, and writes the results to the output directory.
    virtual void Run() = 0;
    /// There is no single table to hand over.
    std::unique_ptr<CodeTable> DoeJeDing(uint64_t, uint32_t) override {
        throw NotImplemented("DoeJeDing");
    }

protected:
    VeruDozeAlgo(CodeTableList tables, const Config& config);

    CodeTableList mCodeTables;
    bool mReportIteration = false;
    ReportType mReportIterationStyle = ReportType::All;
};

}  // namespace kav
