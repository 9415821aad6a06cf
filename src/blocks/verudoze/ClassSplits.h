#pragma once

#include "zaro/db/Database.h"

namespace kav {

/// Per class of the definition the rows of that class, without their class items. It refuses a
/// database that joint compression cannot take, and warns of the rows that have no class.
DatabaseList SplitForJointCompression(const Database& db);

}  // namespace kav
