#pragma once

#include "blocks/zeva/structs/CoUsage.h"

namespace kav {

/// The partners of every code, kept from one iteration to the next: a commit moves few codes, and
/// only those are counted again.
class PartnerLists {
public:
    /// `hasMoved` says by id whether a code's rows have changed since the last call.
    void Refresh(CoUsage& coUsage, const std::vector<bool>& hasMoved, uint32_t minShared) {
        mLists.resize(hasMoved.size());
        for (std::vector<CoUsage::Partner>& list : mLists) {
            std::erase_if(list,
                          [&](const CoUsage::Partner& partner) { return hasMoved[partner.id]; });
        }
        for (uint32_t id = 0; id < mLists.size(); ++id) {
            if (!hasMoved[id]) continue;
            mLists[id] = coUsage.FindPartners(id, minShared);
            for (const auto [other, numShared] : mLists[id]) {
                if (!hasMoved[other]) mLists[other].push_back({id, numShared});
            }
        }
    }

    const std::vector<CoUsage::Partner>& Of(uint32_t id) const { return mLists[id]; }

private:
    std::vector<std::vector<CoUsage::Partner>> mLists;
};

}  // namespace kav
