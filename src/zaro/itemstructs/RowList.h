#pragma once

#include <span>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

// Every list here is ascending. An edit moves each row behind its first change once.

/// Merges in rows that the list does not hold yet.
void InsertRows(RowList& rows, std::span<const uint32_t> added);

/// Takes out those of the given rows that the list holds.
void EraseRows(RowList& rows, std::span<const uint32_t> removed);

RowList CommonRows(std::span<const uint32_t> a, std::span<const uint32_t> b);

}  // namespace kav
