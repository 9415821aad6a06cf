#pragma once

#include "tasks/TaskHandler.h"

namespace kav {

/// Task class "main": the compression run, and the smaller commands around it.
class MainTH : public TaskHandler {
public:
    using TaskHandler::TaskHandler;

    void HandleTask() override;
    std::string BuildWorkingDir() const override;

private:
    using Command = void (MainTH::*)();
    /// The operation of the configured command; any other command is refused.
    Command SelectedCommand() const;

    /// "analysedb": a report beside the database's file.
    void AnalyseDB();
    /// "histogram": the number of frequent sets per support, or per length.
    void CreateFISHistogram();
    /// "createdepdb": a copy of a database with one item set taken out of its rows.
    void CreateDependentDB();
    /// "compress"
    void Compress();
    /// "compressD": only the encoded size of the database.
    void DailyZumboSpecial();
    /// "getcodelens": the encoded length of every row under a stored code table.
    void AnotherZumboSpecial();
    /// "getlastct": only the final code table, beside the database.
    void GetLastCTAndWriteToDisk();
    /// "swprnd": how well swap-randomised copies of the database compress.
    void SwpRndDwskXps();

    std::string GetHistogramDirectory(const std::string& dbName) const;
};

}  // namespace kav
