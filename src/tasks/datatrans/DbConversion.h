#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qtils/Config.h"
#include "zaro/db/Database.h"

namespace kav {

/// The command "convertdb": takes a database through a fixed sequence of steps, each switched on by
/// a key, and writes it under a name that records them, such as "chess[maxlen20][binned]".
class DbConversion {
public:
    /// Retrieves the database.
    explicit DbConversion(const Config& config);

    void Run();

    /// The database's directory, where the result is written.
    const std::string& GetDirectory() const { return mDirectory; }

private:
    void MultiplyCounts();
    void SetAlphabetSize();
    void Transpose();
    void SelectColumns();
    void Translate();
    void SortWithinRows();
    void RemoveDoubleItems();
    void RemoveLongRows();
    void RemoveFrequentItems();
    void Bin();
    void UnBin();
    void ExtractClasses();
    void RemoveItems();
    void RemoveDuplicateRows();
    void Write();
    void ProtectUnreadRows(std::string outName) const;

    bool IsOn(std::string_view key) const { return mConfig.Read<bool>(key, false); }
    /// Shows which step runs, and adds its suffix to the name.
    void BeginStep(std::string_view progress, std::string_view suffix = {});

    const Config& mConfig;
    std::string mName;
    DbFileType mOutEncoding;  ///< Read before the database, so that a bad word costs nothing.
    std::unique_ptr<Database> mDb;
    std::string mDirectory;
    std::string mPartlyReadFile;  ///< The input, when it holds rows that the output will lack.
};

}  // namespace kav
