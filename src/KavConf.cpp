/*
 * Layers several files into one `Config` by reading them in turn, so that a key read later
 * replaces the earlier one. The helpers return false for an absent file and leave it to `Read` and
 * `ReadExternalConf` to decide whether that is a failure.
 */
#include "KavConf.h"

#include "qtils/FileUtils.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

/// The failure for a configuration `name` that neither it nor with ".conf" is a file to read.
Failure NotAConfiguration(const std::string& name, const std::string& missingText) {
    if (FileUtils::DirectoryExists(name)) {
        return Failure(Format("Config file %s is a directory!", name), name + ": Is a directory");
    }
    return Failure(missingText, name + ": No such file or directory");
}

}  // namespace

void KavConf::Read(const std::string& name) {
    mConfig.Clear();
    const std::string userConf = Zaro::sExecDir + "kav.user.conf";
    if (!ReadIfExists(userConf)) Print(" * User conf does not exist: %s\n", userConf);
    if (!ReadByName(name)) {
        throw NotAConfiguration(name,
                                Format("Config file %s (or %s.conf) does not exist!", name, name));
    }
    if (mConfig.KeyExists("externalconf")) ReadExternalConf();
    // An empty `datadir` counts as none. Checked after the external file, which may supply it.
    if (mConfig.Read<std::string>("datadir", "").empty()) {
        ReadIfExists(Zaro::sExecDir + "datadir.conf");
    }
    if (!mConfig.KeyExists("command")) throw Failure("No command specified.", name);
    // Comes last, so that the instances are counted over the merged keys.
    mConfig.DetermineNumInsts();
}

bool KavConf::ReadIfExists(const std::string& path) {
    if (!FileUtils::FileExists(path)) return false;
    mConfig.ReadFile(path);
    return true;
}

bool KavConf::ReadByName(const std::string& name) {
    // The exact name wins; ".conf" is tried only if it is absent.
    return ReadIfExists(name) || ReadIfExists(name + ".conf");
}

void KavConf::ReadExternalConf() {
    const auto name = mConfig.Read<std::string>("externalconf");
    if (!ReadByName(name)) {
        throw NotAConfiguration(
            name, Format("Specified external config file %s.conf does not exist!", name));
    }
    // External files are followed one level deep: a further `externalconf` inside one is dropped
    // here too.
    mConfig.Remove("externalconf");
}

}  // namespace kav
