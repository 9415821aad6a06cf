#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace kav {

/// What a report point writes.
enum class ReportType {
    None = 0,
    Snapshot = 1,  ///< "ct": the code table
    Line = 2,      ///< "stats": a line of the report file
    All = 3,
};

/// How often a run reports; a step of 0 means never.
struct ReportSteps {
    uint32_t supDelta = 0;
    uint32_t cndDelta = 0;
    bool onAccept = false;
};

/// A moment at which the table is reported, as it is before the candidate that the point falls on.
struct ReportPoint {
    enum class Cause {
        FirstCandidate,
        Acceptance,
        SupportStep,
        FurtherSupportStep,  ///< The support fell by more than one step at once.
        CandidateStep,
    };

    Cause cause;
    uint32_t support;
    uint32_t length = 0;  ///< Of the accepted set; 0 for any other cause.
};

/// Says which report points fall on a candidate. It is asked about every candidate once, in
/// collection order, and knows nothing of tables or files.
class ReportSchedule {
public:
    /// `startSupport` is the level at which a resumed run goes on.
    ReportSchedule(const ReportSteps& steps, uint32_t minSupport, uint32_t startSupport);

    /// Whether `TakePoints` has anything for this candidate; if not, it need not be called.
    bool IsDue(uint64_t index, uint32_t support) const {
        return index == 0 || mAcceptedLength > 0 || support < mNextSupport ||
               index == mNextCandidate;
    }

    /// The candidate's points, in the order of writing. The schedule moves past them.
    std::vector<ReportPoint> TakePoints(uint64_t index, uint32_t support);

    /// The candidate last asked about was accepted.
    void NoteAcceptance(uint32_t support, uint32_t length);

    /// One support step above the next one that is due.
    int64_t GetSupportLevel() const { return mNextSupport + mSteps.supDelta; }

private:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

    void AlignSupportSteps(uint32_t firstSupport);
    std::vector<ReportPoint> TakeSupportSteps(uint64_t index, uint32_t support);

    ReportSteps mSteps;
    uint32_t mMinSupport;
    int64_t mNextSupport = 0;  ///< A point is due at the first candidate below this support.
    uint64_t mNextCandidate = kNever;
    uint32_t mAcceptedSupport = 0;
    uint32_t mAcceptedLength = 0;  ///< Above 0 while an acceptance waits for its point.
};

}  // namespace kav
