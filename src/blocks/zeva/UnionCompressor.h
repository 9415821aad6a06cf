#pragma once

#include "blocks/zeva/ZevaZizi.h"
#include "qtils/Word.h"
#include "zaro/isc/MinSupport.h"

namespace kav {

/// The base of the compressors that take nothing from their collection: each candidate is the union
/// of two codes of the table as it then is. The minimum support is that of the run's tag.
class UnionCompressor : public ZevaZizi {
public:
    using ZevaZizi::ZevaZizi;

    /// The minimum support of a union, which the run's tag names. It fails on a tag that names
    /// none, and needs no database, so that the run can be refused before anything is made.
    static MinSupport MinSupportOf(const std::string& tag);

    /// Ignores both arguments.
    std::unique_ptr<CodeTable> DoeJeDing(uint64_t candidateOffset, uint32_t startSupport) final;

protected:
    static constexpr std::string_view kNegativeDataSize =
        "DoeJeDing - L(D|M) < 0. That's not good.";

    /// Everything between the start and the end of the run.
    virtual RunEnd Search() = 0;

    /// The table's singletons of the items that occur, each with its occurrence rows.
    ItemSetList MakeOccurringSingletons() const;
    /// The union, ready to be tested; null when it is not frequent. Both sets have their
    /// occurrence rows, and so has the union.
    ItemSetPtr MakeCandidate(const ItemSet& first, const ItemSet& second) const;
    /// A pending candidate or an element as the log shows it, with the usage that the table tells.
    std::string Describe(const ItemSet& set) const;

    uint32_t mMinSup = 1;
};

}  // namespace kav
