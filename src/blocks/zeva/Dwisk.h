#pragma once

#include "blocks/zeva/ZevaZizi.h"

namespace kav {

/// The classic candidate loop, with the output switches of a configuration. No factory makes it.
class Dwisk final : public ZevaZizi {
public:
    using ZevaZizi::ZevaZizi;

    /// The classic loop prunes before a decision where its table can.
    void CheckSettings(PruneStrategy strategy) const override {
        DwiskAlgo::CheckSettings(strategy);
    }
};

}  // namespace kav
