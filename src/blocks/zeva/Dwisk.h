#pragma once

#include "blocks/zeva/ZevaZizi.h"

namespace kav {

/// The classic candidate loop, with the output switches of a configuration. No factory makes it.
class Dwisk final : public ZevaZizi {
public:
    using ZevaZizi::ZevaZizi;
};

}  // namespace kav
