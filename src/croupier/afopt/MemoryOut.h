#pragma once

#include <optional>

#include "croupier/SetBuffer.h"
#include "croupier/afopt/Output.h"

namespace kav::Afopt {

/// Turns the patterns into item sets and hands them to the croupier, a buffer at a time.
/// `InitBuffer` must be called first.
class MemoryOut final : public Output {
public:
    MemoryOut(const Database& db, Croupier& croupier);

    void InitBuffer(size_t capacity) { mBuffer.emplace(mDatabase, mCroupier, capacity); }
    /// The buffer only grows.
    void ResizeBuffer(size_t capacity) { mBuffer->GrowTo(capacity); }

    /// The length of the longest pattern so far.
    uint32_t GetMaxSetLength() const { return mMaxSetLength; }

    void printSet(std::span<const Item> items, Counts counts) override;
    void finished(const RunSummary& summary) override;

private:
    const Database& mDatabase;
    Croupier& mCroupier;
    std::optional<SetBuffer> mBuffer;
    uint64_t mNumEmitted = 0;
    uint32_t mMaxSetLength = 0;
};

}  // namespace kav::Afopt
