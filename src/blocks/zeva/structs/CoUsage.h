#pragma once

#include <vector>

#include "zaro/itemstructs/ItemSetType.h"

namespace kav {

/// Counts the rows whose cover uses both of two codes. It turns the codes' usage rows around, into
/// the codes of every row, so that one pass over a code's rows meets all of its partners and no
/// time goes to the many pairs that share nothing. Codes go by small ids.
class CoUsage {
public:
    struct Partner {
        uint32_t id;
        uint32_t numShared;
    };

    explicit CoUsage(uint32_t numRows = 0) : mCodesOfRow(numRows) {}

    /// From now on these rows use the code; none, for a code that has left the table. False when
    /// that is no news.
    bool Update(uint32_t id, const RowList& rows);

    /// The other codes that share at least `minShared` rows with this one. Valid until the next
    /// call.
    const std::vector<Partner>& FindPartners(uint32_t id, uint32_t minShared);

private:
    std::vector<RowList> mRowsOfCode;
    std::vector<std::vector<uint32_t>> mCodesOfRow;

    std::vector<uint32_t> mCounts;  ///< By id; all 0 between calls.
    std::vector<Partner> mPartners;
};

}  // namespace kav
