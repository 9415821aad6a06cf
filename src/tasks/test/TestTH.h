#pragma once

#include "tasks/TaskHandler.h"

namespace kav {

/// Task class "test": experiments around mining and compression that fit nowhere else.
class TestTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;
    std::string BuildWorkingDir() const override;

private:
    using Command = void (TestTH::*)();
    /// The operation of the configured command; any other command is refused.
    Command SelectedCommand() const;

    /// "testshizzle": checks that an ordered table answers before it has a database.
    void TestShizzle();
    /// "wilbo": the mined patterns, and which of them every row holds.
    void WilboPatterns();
    /// "dealer": mines one collection over and over.
    void Dealer();
    /// "minefis": prints the frequent sets with their perfect extensions.
    void TestMineFrequentItemSets();
    /// "minemfis": prints the sets of the highest support that its search reaches.
    void TestMineMostFrequentItemsets();
    /// "robust": how well the data compresses without the best table's own elements.
    void TestCandidateSetRobustness();
    /// "minedwisk": the set-up for compressing while mining, and no more than that.
    void TestDwiskOnTheFly();
};

}  // namespace kav
