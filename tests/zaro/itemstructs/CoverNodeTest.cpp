/*
 * Adds three paths to a cover tree, removes one branch and prints a clone made beforehand.
 */
#include <gtest/gtest.h>

#include "qtils/FileWriter.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "zaro/itemstructs/CoverNode.h"

namespace kav::test {
namespace {

TEST(CoverNode, PathsShareTheirBeginnings) {
    const auto make = [](const Items& items) {
        return ItemSet::Create(ItemSetType::BM128, items, 6);
    };
    const ItemSetPtr a = make({3});
    const ItemSetPtr b = make({1, 2});
    const ItemSetPtr c = make({5});
    CoverNode root;
    uint64_t numNodes = 0;
    root.AddCoverNode(*a, numNodes)->AddCoverNode(*b, numNodes);
    root.AddCoverNode(*a, numNodes)->AddCoverNode(*c, numNodes);
    root.AddCoverNode(*c, numNodes);
    // The second path reuses the node of a, leaving a, b and c below it, and another c below the
    // root.
    EXPECT_EQ(numNodes, 4);
    const auto copy = root.Clone();

    EXPECT_EQ(root.SupCoverNode(*a, numNodes), root.GetChildren().front().get());
    // The second removal uses up both additions of a and takes b and c below it along, so 4 nodes
    // become 1.
    EXPECT_EQ(root.SupCoverNode(*a, numNodes), nullptr);
    EXPECT_EQ(numNodes, 1);

    const TempDir dir;
    WriteFile(dir.Path("tree"), "unwritable", [&](FileWriter& file) { copy->PrintTree(file, 0); });
    EXPECT_EQ(dir.Read("tree"), "[ x0] [3 x1] [1 2 x1]\n             [5 x2]\n      [5 x2]\n");
}

}  // namespace
}  // namespace kav::test
