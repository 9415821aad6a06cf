#pragma once

#include <unordered_set>

#include "blocks/zeva/ZevaZizi.h"

namespace kav {

/// Goes over the collection again and again, until a pass leaves the total size as it was. The
/// variants differ in what a pass accepts. None of them prunes before accepting.
class MultiPassSearch : public ZevaZizi {
public:
    using ZevaZizi::ZevaZizi;

    /// Every pass leaves out the first `candidateOffset` sets.
    std::unique_ptr<CodeTable> DoeJeDing(uint64_t candidateOffset, uint32_t startSupport) final;

protected:
    /// True when another pass should follow.
    virtual bool RunPass() = 0;
    /// The report point before every pass but the first, which is number 0.
    virtual void ReportPass(uint64_t pass) { ReportIteration(mLastAccepted, pass); }

    /// The next candidate of this pass that is worth a test; null at its end.
    ItemSetPtr NextToTest();
    /// Keeps the candidate if it makes the total size smaller, and says whether it did.
    bool AcceptIfBetter(const ItemSetPtr& candidate);

private:
    void StartPass(uint64_t candidateOffset);

    uint64_t mNextIndex = 0;
    std::unordered_set<uint64_t> mSkipped;  ///< Accepted before, under a hash policy.
};

/// Accepts the one best candidate of each pass; of equally good ones the first.
class Dwask final : public MultiPassSearch {
public:
    using MultiPassSearch::MultiPassSearch;

private:
    bool RunPass() override;
};

/// Accepts every candidate that pays, as the classic loop does.
class Dwosk final : public MultiPassSearch {
public:
    using MultiPassSearch::MultiPassSearch;

private:
    bool RunPass() override;
    void ReportPass(uint64_t pass) override;

    uint64_t mNumAccepted = 0;
};

/// Starts again at the first candidate after every acceptance.
class Dwusk final : public MultiPassSearch {
public:
    using MultiPassSearch::MultiPassSearch;

private:
    bool RunPass() override;
};

}  // namespace kav
