#pragma once

#include <cstdint>
#include <string>

#include "qtils/Config.h"

namespace kav {

/// The keys from which the instances of one configuration file are drawn. Call `Read` first, once.
class KavConf {
public:
    /// Merges these, later ones winning: "kav.user.conf" beside the executable, the named file, the
    /// file that its `externalconf` names, and, when none of them gives a `datadir`, "datadir.conf"
    /// beside the executable. A name may leave out its ".conf".
    void Read(const std::string& name);
    void Write(const std::string& path) const { mConfig.WriteFile(path); }

    uint32_t GetNumInstances() const { return mConfig.GetNumInstances(); }

    /// Instances count from 0.
    Config GetConfig(uint32_t index) const { return mConfig.GetInstance(index); }

private:
    bool ReadIfExists(const std::string& path);
    bool ReadByName(const std::string& name);
    void ReadExternalConf();

    Config mConfig;
};

}  // namespace kav
