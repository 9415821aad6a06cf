/*
 * Keeps two views in step, the rows of each code and the codes of each row, so that FindPartners
 * can count shared rows by walking one code's rows; the id must have been through Update first.
 */
#include "blocks/zeva/structs/CoUsage.h"

#include <utility>

namespace kav {

bool CoUsage::Update(uint32_t id, const RowList& rows) {
    if (id >= mRowsOfCode.size()) {
        mRowsOfCode.resize(id + 1);
        mCounts.resize(id + 1);
    }
    RowList& known = mRowsOfCode[id];
    if (known == rows) return false;

    // Both lists must ascend for this merge. From {1, 3, 5} to {3, 4, 5} it takes the code off row
    // 1, adds it to row 4 and leaves the rest.
    auto before = known.begin();
    for (const uint32_t row : rows) {
        while (before != known.end() && *before < row) std::erase(mCodesOfRow[*before++], id);
        if (before != known.end() && *before == row) {
            ++before;
        } else {
            mCodesOfRow[row].push_back(id);
        }
    }
    while (before != known.end()) std::erase(mCodesOfRow[*before++], id);
    known = rows;
    return true;
}

const std::vector<CoUsage::Partner>& CoUsage::FindPartners(uint32_t id, uint32_t minShared) {
    mPartners.clear();
    for (const uint32_t row : mRowsOfCode[id]) {
        for (const uint32_t other : mCodesOfRow[row]) {
            if (mCounts[other]++ == 0) mPartners.push_back({other, 0});
        }
    }
    // Resets every touched count before the filter drops entries, or the next call would start
    // from leftovers.
    for (Partner& partner : mPartners) partner.numShared = std::exchange(mCounts[partner.id], 0);
    std::erase_if(mPartners, [=](const Partner& partner) {
        return partner.id == id || partner.numShared < minShared;
    });
    return mPartners;
}

}  // namespace kav
