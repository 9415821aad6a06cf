#pragma once

#include <string>
#include <string_view>

#include "zaro/isc/IscTypes.h"

namespace kav {

class Config;

/// What becomes of the file of a collection that had to be mined.
enum class IfMined {
    Keep,   ///< It stays in the working directory.
    Store,  ///< It goes to the candidate repository.
    Zap,    ///< It lasts as long as the collection, and no other run or look-up ever finds it.
};

/// How a collection is found or mined, and what becomes of the files that mining makes.
struct MiningOptions {
    /// From `iscifmined`, `iscStoreType` and `iscChunkType`; `loadAll` is the caller's to set. A
    /// word of `iscifmined` other than keep, store and zap is refused, and so is one of
    /// `iscChunkType` other than isc and bisc.
    static MiningOptions Read(const Config& config);
    /// The same for a caller that decides what becomes of the file: `iscifmined` is not read.
    static MiningOptions Read(const Config& config, IfMined ifMined);
    /// Fails on an `iscStoreType` that names no type that collections are written in. Only a
    /// collection that has to be mined is written, so a run checks this where none of its name is
    /// found.
    static void CheckStoreType(const Config& config);
    /// Absent or empty, binary chunks; the type of any other word, which must be isc or bisc.
    static IscFileType ReadChunkType(const Config& config);

    IfMined ifMined = IfMined::Keep;
    bool loadAll = false;  ///< Whether the collection is read into memory whole.
    IscFileType storeType = IscFileType::Binary;
    IscFileType chunkType = IscFileType::Binary;
    std::string_view nameKey = "iscname";  ///< The setting that gave the name, for failures.
};

/// `iscname`; without it, a name made of "dummy", `isctype`, `iscminsup` and `iscorder`.
std::string ReadCollectionName(const Config& config);

}  // namespace kav
