#pragma once

// The code-table dissimilarity: how much longer a database gets under the other's table than under
// its own.

namespace kav {

class CodeTable;
class Database;

/// The bits for one database under its own code table, and under the one it is compared with.
struct EncodedLengths {
    double own = 0;
    double foreign = 0;
};

/// The two directional terms of a pair of databases. The larger is their dissimilarity.
struct Distance {
    double minD;
    double maxD;
};

/// Rows count by their bin count. Infinite when a row needs a code of usage 0.
double EncodedLength(const Database& db, CodeTable& table);

Distance DistanceBetween(const EncodedLengths& first, const EncodedLengths& second);

double Dissimilarity(const Database& db1, CodeTable& table1, const Database& db2,
                     CodeTable& table2);

/// Fails unless both have the same items, and those stand for the same values.
void RequireSameItems(const Database& first, const Database& second);

}  // namespace kav
