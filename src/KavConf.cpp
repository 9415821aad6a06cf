#include "KavConf.h"

#include "qtils/FileUtils.h"
#include "zaro/Zaro.h"

namespace kav {

void KavConf::Read(const std::string& name) {
    mConfig.Clear();
    const std::string userConf = Zaro::sExecDir + "kav.user.conf";
    if (!ReadIfExists(userConf)) Print(" * User conf does not exist: %s\n", userConf);
    if (!ReadByName(name)) {
        throw Failure(Format("Config file %s (or %s.conf) does not exist!", name, name));
    }
    if (mConfig.KeyExists("externalconf")) ReadExternalConf();
    if (mConfig.Read<std::string>("datadir", "").empty()) {
        ReadIfExists(Zaro::sExecDir + "datadir.conf");
    }
    if (!mConfig.KeyExists("command")) throw Failure("No command specified.", name);
    mConfig.DetermineNumInsts();
}

bool KavConf::ReadIfExists(const std::string& path) {
    if (!FileUtils::FileExists(path)) return false;
    mConfig.ReadFile(path);
    return true;
}

bool KavConf::ReadByName(const std::string& name) {
    return ReadIfExists(name) || ReadIfExists(name + ".conf");
}

void KavConf::ReadExternalConf() {
    const auto name = mConfig.Read<std::string>("externalconf");
    if (!ReadByName(name)) {
        throw Failure(Format("Specified external config file %s.conf does not exist!", name));
    }
    mConfig.Remove("externalconf");
}

}  // namespace kav
