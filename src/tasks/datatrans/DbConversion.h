#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qtils/Config.h"
#include "zaro/db/Database.h"

namespace kav {

/// The command "convertdb": takes a database through a fixed sequence of steps, each switched on by
/// a key, and writes it under a name that records them, such as "chess[maxlen20][binned]".
class DbConversion {
public:
    /// Reads and checks every setting, and then retrieves the database.
    explicit DbConversion(const Config& config);

    void Run();

    /// The database's directory, where the result is written.
    const std::string& GetDirectory() const { return mDirectory; }

private:
    /// The values of the steps, read before the database so that a bad one costs nothing.
    struct Steps {
        uint32_t countFactor;
        uint32_t alphabetSize;
        std::string selection;  ///< "all" keeps every column, and `columns` is then empty.
        std::vector<uint32_t> columns;
        std::optional<uint32_t> maxRowLength;
        std::optional<float> maxFrequency;
        std::optional<std::vector<Item>> removedItems;
    };
    static Steps ReadSteps(const Config& config);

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
    Steps mSteps;
    std::unique_ptr<Database> mDb;
    std::string mDirectory;
    std::string mPartlyReadFile;  ///< The input, when it holds rows that the output will lack.
};

}  // namespace kav
