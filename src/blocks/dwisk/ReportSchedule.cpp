/*
 * Merges support steps, candidate steps and acceptances into one sequence of report points. An
 * acceptance is only noted when it happens and becomes a point at the next TakePoints. Each call
 * serves a single cause, tested in a fixed order.
 */
#include "blocks/dwisk/ReportSchedule.h"

#include <algorithm>
#include <utility>

namespace kav {

using Cause = ReportPoint::Cause;

ReportSchedule::ReportSchedule(const ReportSteps& steps, uint32_t minSupport, uint32_t startSupport)
    : mSteps(steps), mMinSupport(minSupport) {
    // Signed, so that a step larger than the support goes below zero, where no support can reach
    // it, and does not wrap.
    if (steps.supDelta != 0) mNextSupport = int64_t{startSupport} - steps.supDelta;
    if (steps.cndDelta != 0) mNextCandidate = steps.cndDelta;
}

std::vector<ReportPoint> ReportSchedule::TakePoints(uint64_t index, uint32_t support) {
    if (index == 0) {
        AlignSupportSteps(support);
        return {{Cause::FirstCandidate, support}};
    }
    if (mAcceptedLength > 0) {
        // Clearing the length makes the point come once. A support step due at the same candidate
        // stays due, as mNextSupport is untouched.
        return {{Cause::Acceptance, mAcceptedSupport, std::exchange(mAcceptedLength, 0)}};
    }
    if (support < mNextSupport) return TakeSupportSteps(index, support);
    if (index == mNextCandidate) {
        mNextCandidate += mSteps.cndDelta;
        return {{Cause::CandidateStep, support}};
    }
    return {};
}

void ReportSchedule::NoteAcceptance(uint32_t support, uint32_t length) {
    if (!mSteps.onAccept) return;
    mAcceptedSupport = support;
    mAcceptedLength = length;
}

// The levels are whole steps above the minimum support, so that the last one is that minimum.
void ReportSchedule::AlignSupportSteps(uint32_t firstSupport) {
    if (mSteps.supDelta == 0) return;
    // From 47 down to a minimum of 10 in steps of 10, the excess is 7 and the levels are 40, 30,
    // 20 and 10. From 50 the excess is 0, so a whole step leads to 40.
    const uint32_t excess = (firstSupport - mMinSupport) % mSteps.supDelta;
    mNextSupport = int64_t{firstSupport} - (excess != 0 ? excess : mSteps.supDelta);
}

std::vector<ReportPoint> ReportSchedule::TakeSupportSteps(uint64_t index, uint32_t support) {
    std::vector<ReportPoint> points = {{Cause::SupportStep, static_cast<uint32_t>(mNextSupport)}};
    mNextSupport = std::max<int64_t>(mNextSupport - mSteps.supDelta, 1);
    // With level 40 due, steps of 10 and a support of 15, the points are 40, 30 and 20, and 10 is
    // next.
    for (; mNextSupport > support; mNextSupport -= mSteps.supDelta) {
        points.push_back({Cause::FurtherSupportStep, static_cast<uint32_t>(mNextSupport)});
    }
    // The count towards the next candidate step starts again here.
    if (mSteps.cndDelta != 0) mNextCandidate = index + mSteps.cndDelta;
    return points;
}

}  // namespace kav
