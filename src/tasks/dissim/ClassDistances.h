#pragma once

namespace kav {

class Config;

/// Compresses every class of the database that `iscname` names by itself, and writes the
/// dissimilarity of every pair of classes, and their average, into the working directory.
void CompareClasses(const Config& config);

}  // namespace kav
