#pragma once

namespace kav {

/// The encodings of a database file.
enum class DbFileType {
    None = 0,
    Kav = 1,   ///< The native text format, ".db".
    Fimi = 2,  ///< Plain lines of items, ".dat"; read only.
};

}  // namespace kav
