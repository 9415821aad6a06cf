#pragma once

#include "blocks/dwisk/codetable/coverpartial/PartialCodeTable.h"
#include "zaro/itemstructs/CoverNode.h"

namespace kav {

/// The table that measures a cover tree: the covers of all rows are paths from one root, and a code
/// counts once for every node that it labels. On binned data it is the basic table. The factory
/// does not make it.
class CPACodeTable final : public PartialCodeTable {
public:
    static constexpr const char* GetConfigBaseName() { return "coverpartial-alt"; }

    /// Writes the tree to "ctree.txt" in the experiment directory, so the database must still
    /// exist.
    ~CPACodeTable() override;

    std::unique_ptr<CodeTable> Clone() const override { throw *CloneRefusal(); }
    std::optional<Failure> CloneRefusal() const override;
    /// Starts with the sizes of a first cover, whatever `init` says.
    void UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                      uint32_t maxSetLength = 0, uint32_t minSupport = 0) override;
    std::string GetShortName() const override { return "cpa"; }
    std::string GetConfigName() const override { return GetConfigBaseName(); }

    void RollbackCounts() override;
    void CalcTotalSize(CoverStats& stats) override { FillSizes(stats); }
    /// Takes the uncovered items of a row out of the counts, though not out of the tree.
    uint64_t UncoverAlphabet(const CoverSet& rest) { return rest.UncoverAlphabet(alphabetCounts); }

private:
    void CoverNoBinsDB(CoverStats& stats) override;
    void ResetCounts(uint32_t start) override;
    void FillSizes(CoverStats& stats) override;
    /// Continues a row's path with the items that its elements left.
    void CoverAlphabet(const CoverSet& rest, CoverNode* node, uint64_t& nodeCount);

    CTISList alphabetSets{CoverOrder::Stack};  ///< Singletons, to label the nodes of the items.
    std::unique_ptr<CoverNode> coverTree;      ///< That of the last cover.
    std::vector<Item> uncoveredItems;
};

}  // namespace kav
