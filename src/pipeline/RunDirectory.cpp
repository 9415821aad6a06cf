/*
 * Makes the directory of a run and writes the files that describe it. The private constructor only
 * puts the name and the path together; `Claim` and `Named` see to it that the directory exists
 * before they hand the object out. The time stamp is not kept on its own but read back from the
 * name, so it must not contain a "-" itself.
 */
#include "pipeline/RunDirectory.h"

#include "blocks/dwisk/DwiskAlgo.h"
#include "pipeline/KavMain.h"
#include "qtils/FileHandle.h"
#include "qtils/FileUtils.h"
#include "qtils/FileWriter.h"
#include "zaro/Zaro.h"

namespace kav {

RunDirectory::RunDirectory(std::string name)
    : mName(std::move(name)), mPath(Zaro::sWorkingDir + mName + "/") {}

RunDirectory RunDirectory::Claim(const std::string& stem, std::time_t from) {
    const std::string prefix = stem + "-";
    return RunDirectory(prefix +
                        FileUtils::ClaimStampedDirectory(Zaro::sWorkingDir + prefix, from));
}

RunDirectory RunDirectory::Named(const std::string& name) {
    RunDirectory directory(name);
    // A run's own directory, below the working directory that the task made.
    if (!FileUtils::CreateDirIfNotExists(directory.mPath)) {
        throw Failure("Could not create a directory for the results.",
                      DescribeFileError(directory.mPath));
    }
    return directory;
}

void RunDirectory::WriteConfigCopy(const Config& config) const {
    const auto command = config.Read<std::string>("command");
    // With the command "compress" and the name "a-b-77" the file is "compress-77.conf".
    config.WriteFile(Format("%s%s-%s.conf", mPath, command, TimeStampOf(mName)));
}

void RunDirectory::WriteMarker(const DwiskAlgo& compressor, ItemSetType type) const {
    const std::string name =
        Format("__%s %s %s %s", KavMain::kavVersion, compressor.GetShortName(),
               ItemSet::TypeToString(type), compressor.GetShortPruneStrategyName());
    TryWriteFile(mPath + name, [](FileWriter&) {});
}

// Without a "-", `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole tag comes back.
std::string TimeStampOf(const std::string& tag) { return tag.substr(tag.rfind('-') + 1); }

}  // namespace kav
