#pragma once

#include "blocks/verudoze/DNCandidate.h"
#include "blocks/verudoze/JointModel.h"

// What a candidate promises, judged from the rough usage lists of its two records.

namespace kav {

/// The rows that both records use; 0 may stand for any number up to `minSupport`.
uint32_t EstimateMaxUsage(const JointModel& model, const DNCandidate& candidate,
                          uint32_t minSupport);

/// Sets the estimated gain. Like the accept rule, it weighs one common entry against one per split.
void EstimateGain(const JointModel& model, DNCandidate& candidate);

}  // namespace kav
