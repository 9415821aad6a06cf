#pragma once

#include <ctime>
#include <string>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

class Config;
class DwiskAlgo;

/// The directory, below the working directory, that holds what one compression run leaves behind.
/// It exists once this object does. Its name ends in "-" and a time stamp.
class RunDirectory {
public:
    /// A new directory for this run alone: the stem, "-" and the first time stamp that is free
    /// from `from` on (0: now). A run passes the time at which it began.
    static RunDirectory Claim(const std::string& stem, std::time_t from = 0);
    /// The directory of this name, created when it is missing.
    static RunDirectory Named(const std::string& name);

    const std::string& GetName() const { return mName; }
    /// Ends in "/".
    const std::string& GetPath() const { return mPath; }

    /// Writes the instance as `command`, "-", the time stamp and ".conf".
    void WriteConfigCopy(const Config& config) const;
    /// Writes the empty file whose name tells the edition, compressor, representation and pruning.
    void WriteMarker(const DwiskAlgo& compressor, ItemSetType type) const;

private:
    explicit RunDirectory(std::string name);

    std::string mName;
    std::string mPath;
};

/// The text after a tag's last "-"; the whole tag when it has none.
std::string TimeStampOf(const std::string& tag);

}  // namespace kav
