#pragma once

#include <string>

#include "zaro/db/Database.h"

// Damaged data, for the outside tools that estimate missing values.

namespace kav {

/// For Matlab: a line "1 NaN 7" per row.
void WriteMatrixFile(const std::string& path, const Database& db);

// For a network learner: "(var 'COL0 '(1 2 3))" per column, and a line "(1 ? 7)" per row.
void WriteColumnFile(const std::string& path, const Database& db);
void WriteRowFile(const std::string& path, const Database& db);

}  // namespace kav
