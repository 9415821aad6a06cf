#pragma once

#include "blocks/dwisk/DwiskAlgo.h"

namespace kav {

/// The classic loop over a table that covers the whole database for every change.
class CoverFullAlgo : public DwiskAlgo {
public:
    explicit CoverFullAlgo(std::unique_ptr<CodeTable> table) : DwiskAlgo(std::move(table)) {}
};

}  // namespace kav
