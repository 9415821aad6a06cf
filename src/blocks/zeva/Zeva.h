#pragma once

#include "blocks/zeva/UnionCompressor.h"

namespace kav {

/// The all-pairs compressor. Every iteration tests the union of every two codes, and accepts the
/// best; of equally good ones the first. It always writes its log.
class Zeva final : public UnionCompressor {
public:
    Zeva(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config);

private:
    RunEnd Search() override;
    /// Null when no union makes the total size smaller.
    ItemSetPtr FindBestUnion(const ItemSetList& singletons);
    void TestUnion(const ItemSet& first, const ItemSet& second, BestCandidate& best);

    uint64_t mNumPairs = 0;  ///< Of this iteration: those whose union is no longer than a row.
};

}  // namespace kav
