#pragma once

#include <memory>
#include <span>
#include <string>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/Config.h"
#include "zaro/db/Database.h"
#include "zaro/isc/IscTypes.h"

namespace kav {

/// Compresses a database, and then again with elements of that reference table taken out of the
/// candidates: all at once (`test` "noct") or one at a time ("noctelem"). It borrows the instance.
class Robustness {
public:
    /// Reads the database.
    explicit Robustness(const Config& config);

    /// Fails on a `test` that names none, and on the settings of its code tables, before anything
    /// is read.
    static void CheckSettings(const Config& config);

    void Run();

    void LeaveOutAll();
    void LeaveOutEach();

private:
    std::unique_ptr<CodeTable> CompressWithout(std::span<const ItemSetPtr> elements,
                                               IscFileType storeType);

    void StartReport(const std::string& test);
    void Report(const std::string& label, const CodeTable& table);
    /// The report goes into its file whole, once every table is in it.
    void WriteReport() const;
    void PrintDifference(const CodeTable& table) const;

    const Config& mConfig;
    std::string mDbName;
    std::string mIscName;
    std::string mPruneStrategy;
    std::unique_ptr<Database> mDb;
    std::unique_ptr<CodeTable> mReference;
    std::string mReportPath;
    std::string mReport;
};

}  // namespace kav
