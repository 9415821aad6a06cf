#pragma once

namespace kav {

/// The encodings of a collection file.
enum class IscFileType {
    Fimi = 0,    ///< A miner's pattern file, ".fi"; read only.
    Text = 1,    ///< ".isc"
    Binary = 2,  ///< ".bisc"
    None = 3,    ///< Unknown, or to be told from the extension.
};

/// The orders of a collection, with the codes that name them in a tag.
enum class IscOrderType {
    Unsorted = 0,
    Unspecified,            ///< "u"; sorts as "d" does
    SupportDescLengthDesc,  ///< "d"
    SupportDescLengthAsc,   ///< "a"
    AreaDescLengthDesc,     ///< "al"
    AreaDescSupportDesc,    ///< "as"
    AreaDescSquareDesc,     ///< "aq"
    Random,                 ///< "r"
    LengthAscSupportDesc,   ///< "z"
    LengthDescSupportDesc,  ///< "x"
    LengthAscSupportAsc,    ///< "q"
    StdLengthAsc,           ///< "v"
    StdLengthDesc,          ///< "vr"
    LexAsc,
    LexDesc,
    CandidateIdAsc,
    UsageDescLengthDesc,
};

}  // namespace kav
