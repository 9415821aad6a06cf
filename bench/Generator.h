#pragma once

#include <cstdint>
#include <string>

namespace kav::bench {

// Seeded data with patterns to find, written as FIMI files. They are the same on every machine.

/// Dense: every row has one of three values in each column, mostly those of one of a few templates.
void WriteTable(const std::string& path, uint32_t numRows, uint32_t numColumns);

/// Sparse: every row is a few popular bundles and some loose items, out of a large assortment.
void WriteBaskets(const std::string& path, uint32_t numRows, uint32_t numItems);

}  // namespace kav::bench
