/*
 * Merges the covers of all rows into one tree and takes the sizes from its nodes instead of from
 * the usages. CoverNoBinsDB builds the tree row by row, and FillSizes reads how many nodes each
 * code labels. alphabetSets holds the singletons by item, so that single items can label nodes as
 * elements do; their usages are reset and rolled back along with those of the base.
 */
#include "blocks/dwisk/codetable/coverpartial/CPACodeTable.h"

#include "blocks/dwisk/codetable/SizeSum.h"
#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {

CPACodeTable::~CPACodeTable() {
    if (!coverTree) return;
    // An exception that left the destructor would end the program, so a failed cover or write is
    // only noted.
    try {
        CoverNoBinsDB(curStats);  // The last tree may be that of a rejected change.
        TryWriteFile(Zaro::sExpDir + "ctree.txt",
                     [this](FileWriter& file) { coverTree->PrintTree(file, 0); });
    } catch (const std::exception& failure) {
        NoteFailure(failure.what());
    }
}

std::optional<Failure> CPACodeTable::CloneRefusal() const {
    return Failure("Clone not implemented!", SingleThreadHint());
}

void CPACodeTable::UseThisStuff(Database& database, ItemSetType type, CTInitType init,
                                uint32_t maxSetLength, uint32_t minSupport) {
    if (database.GetAlphabetSize() != database.GetAlphabetBound()) {
        throw OperationFailure("UseThisStuff", "Ja! Maar! Dat kan zo maar niet!",
                               "the alphabet of " + database.GetName() + " has gaps");
    }
    PartialCodeTable::UseThisStuff(database, type, init, maxSetLength, minSupport);
    const ItemSetList singletons = MakeSingletons();
    // Each singleton stands at the index of its item, which is why an alphabet with gaps is
    // refused above. Starting at Size() keeps a second call from inserting them twice. They must
    // be in place before CoverDB, which labels nodes with them.
    for (size_t item = alphabetSets.Size(); item < singletons.size(); ++item) {
        alphabetSets.Insert(item, singletons[item]);
    }
    CoverDB(curStats);
    CommitAdd(false);
}

void CPACodeTable::ResetCounts(uint32_t start) {
    PartialCodeTable::ResetCounts(start);
    alphabetSets.ResetUsages(start);
}

void CPACodeTable::RollbackCounts() {
    if (countsSaved) alphabetSets.RollbackUsageCounts();
    PartialCodeTable::RollbackCounts();
}

void CPACodeTable::CoverNoBinsDB(CoverStats& stats) {
    auto root = std::make_unique<CoverNode>();
    stats.treeNodeCount = 0;
    CountAllRows([&](uint32_t, const RowCodes& codes) {
        CoverNode* node = root.get();
        // Rows whose covers begin alike share nodes: the covers A B and A C make 3 nodes, not 4.
        // The root carries no code and is not counted.
        for (const auto& use : codes.elements) {
            node = node->AddCoverNode(elements[use.position], stats.treeNodeCount);
        }
        CoverAlphabet(coverer->GetRest(), node, stats.treeNodeCount);
    });
    coverTree = std::move(root);
    Measure(stats);
}

void CPACodeTable::CoverAlphabet(const CoverSet& rest, CoverNode* node, uint64_t& nodeCount) {
    if (rest.GetNumUncovered() == 0) return;
    rest.GetUncoveredAttributesIn(uncoveredItems);
    for (const Item item : uncoveredItems) node = node->AddCoverNode(alphabetSets[item], nodeCount);
}

void CPACodeTable::FillSizes(CoverStats& stats) {
    if (db->HasBinSizes() || stats.treeNodeCount == 0) return SumSizes(stats, 0, false);

    // Each node is written as three symbols: its code, a step down and a step back up.
    const uint64_t numSymbols = 3 * stats.treeNodeCount;
    SizeSum sum = BeginSizeSum(stats);
    stats.encDbSize = 2 * Log2(3);
    for (const ItemSetPtr& element : elements.GetSets()) {
        // An element that labels no node adds nothing to the table. With 4 nodes there are 12
        // symbols, so an element that labels 2 of them gets the code length for 2 uses in 12.
        if (element->extraCount == 0) continue;
        sum.AddElement(element->extraCount, element->stdLength,
                       CalcCodeLength(element->extraCount, numSymbols));
    }
    // Gathered in item order, to line up with the standard lengths.
    std::vector<uint32_t> itemNodes;
    for (const ItemSetPtr& single : alphabetSets.GetSets()) itemNodes.push_back(single->extraCount);
    sum.AddItems(itemNodes, db->GetStdLengths(), numSymbols);
}

}  // namespace kav
