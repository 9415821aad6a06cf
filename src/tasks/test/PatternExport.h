#pragma once

#include <string>

namespace kav {

class Database;

/// Mines the named collection and writes three files, named after it, into the working directory:
/// the patterns, per row the numbers of those that it holds, and the same as a matrix of 0 and 1.
void ExportPatterns(const Database& db, const std::string& iscName);

}  // namespace kav
