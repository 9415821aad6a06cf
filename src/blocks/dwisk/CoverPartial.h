#pragma once

#include "blocks/dwisk/DwiskAlgo.h"

namespace kav {

/// The classic loop over a table that covers only the rows that a change touches.
class CoverPartial : public DwiskAlgo {
public:
    explicit CoverPartial(std::unique_ptr<CodeTable> table) : DwiskAlgo(std::move(table)) {}
};

}  // namespace kav
