#pragma once

#include <string>

#include "tasks/recovery/DamagedDatabase.h"

// Estimates from the answer of an outside tool. A row that lost nothing gets none.

namespace kav {

/// How a value is taken from a distribution.
enum class ValueChoice { Draw, MostProbable };

/// The file has a line for every row that lost a value, about its first missing column alone.
RowValues EstimateFromProbabilityFile(const std::string& path, const DamagedDatabase& damaged,
                                      ValueChoice choice);

/// A missing column is estimated as soon as its parents have values, estimated ones included.
RowValues EstimateFromNetworkFile(const std::string& path, const DamagedDatabase& damaged,
                                  ValueChoice choice);

}  // namespace kav
