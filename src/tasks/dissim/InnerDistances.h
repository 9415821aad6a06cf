#pragma once

#include <string>

// How dissimilar samples of one database are: the baseline for distances between databases.
// Both experiments write a synopsis into a directory of their own, and return that directory.

namespace kav {

class Config;

/// Two samples at a time, against each other and against the whole; reports the averages.
std::string CompareSamplePairs(const Config& config);

/// One sample at a time against the whole; reports each, and the average.
std::string CompareSamplesWithWhole(const Config& config);

}  // namespace kav
