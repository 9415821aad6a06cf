#pragma once

#include <string>

namespace kav {

class Database;

/// Writes a report on a database: its figures, its alphabet and the lengths of its rows.
class DbAnalyser {
public:
    static void Analyse(Database& db, const std::string& path);
};

}  // namespace kav
