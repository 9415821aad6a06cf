#pragma once

#include "tasks/TaskHandler.h"

namespace kav {

class CodeTable;
class Database;

/// Task class "dissim": how badly the code tables of two databases compress each other's data.
class DissimilarityTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;

    /// The dissimilarity of two databases over one alphabet, each with its own table.
    static double BerekenAfstandTussen(const Database& d1, const Database& d2, CodeTable& t1,
                                       CodeTable& t2);

private:
    /// "innerdbdists": pairs of samples of a database, against each other and against the whole.
    void InnerDBDistances();
    /// "innerdbdiststofull": single samples against the whole.
    void InnerDBSampleToFullDBDistances();
    /// "classdistances": every pair of classes of a database.
    void ClassDistances();
    /// "gimmethedistance": two databases with stored code tables.
    void ComputeDSForGivenDBsAndCTs();
};

}  // namespace kav
