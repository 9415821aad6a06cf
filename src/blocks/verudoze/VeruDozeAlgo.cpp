/*
 * Creates one code table per class split and ties each to the data of its split, ready for the
 * joint run. The item set type selects the table class, and the finished list moves into the
 * compressor, which owns it from then on. Tables and splits are paired by index, so both lists
 * must have the same order, and the pairing has to happen before the run.
 */
#include "blocks/verudoze/VeruDozeAlgo.h"

#include "blocks/verudoze/VeruDoze.h"
#include "blocks/verudoze/codetable/CombinedCodeTable.h"

namespace kav {
namespace {

std::unique_ptr<CodeTable> CreateTable(ItemSetType type) {
    using enum ItemSetType;
    switch (type) {
        case Uint16: return std::make_unique<CombinedCodeTable<Uint16>>();
        case BAI32: return std::make_unique<CombinedCodeTable<BAI32>>();
        case BM128: return std::make_unique<CombinedCodeTable<BM128>>();
        // A type without a combined table ends in an exception, so callers never receive a null
        // table.
        default:
            throw OperationFailure("CreateCombinedCT",
                                   "Unable to create CodeTable. Unknown data type");
    }
}

}  // namespace

VeruDozeAlgo::VeruDozeAlgo(CodeTableList tables, const Config& config)
    : DwiskAlgo(nullptr), mCodeTables(std::move(tables)) {
    // Only the address is kept, so the configuration must outlive the compressor.
    mConfig = &config;
}

std::unique_ptr<VeruDozeAlgo> VeruDozeAlgo::CreateAlgo(ItemSetType type, const Config& config,
                                                       size_t numSplits) {
    return std::make_unique<VeruDoze>(CreateCombinedCT(type, numSplits), config);
}

void VeruDozeAlgo::CheckPruneStrategy(PruneStrategy strategy) {
    if (strategy == PruneStrategy::PreAccept) {
        throw PrePruningRefusal("joint compression prunes with prunestrategy = pop");
    }
}

CodeTableList VeruDozeAlgo::CreateCombinedCT(ItemSetType type, size_t numSplits) {
    // The list starts with null pointers, and the loop gives each split a table of its own.
    CodeTableList tables(numSplits);
    for (auto& table : tables) table = CreateTable(type);
    return tables;
}

void VeruDozeAlgo::BindCTsToDBs(const DatabaseList& splits, ItemSetType type,
                                uint32_t maxSetLength) {
    // The number of tables sets the number of rounds. With fewer splits than tables, at() throws,
    // but the tables before that point are bound already.
    for (size_t split = 0; split < mCodeTables.size(); ++split) {
        mCodeTables[split]->UseThisStuff(*splits.at(split), type, CTInitType::Standard,
                                         maxSetLength);
    }
}

void VeruDozeAlgo::SetIterationReporting(bool report, ReportType style) {
    mReportIteration = report;
    mReportIterationStyle = style;
}

}  // namespace kav
