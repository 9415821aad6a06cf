/*
 * Reads the longest length and the printed lines off the counters per length.
 */
#include "croupier/afopt/Output.h"

#include "qtils/Format.h"

namespace kav::Afopt {

size_t RunSummary::GetMaxPatternLength() const {
    size_t longest = 0;
    for (size_t length = 1; length < gppat_counters.size(); ++length) {
        if (gppat_counters[length] > 0) longest = length;
    }
    return longest;
}

void RunSummary::PrintSummary() const {
    const size_t longest = GetMaxPatternLength();
    // Gaps print as 0: counters {0, 3, 0, 2, 0} give 3, 0 and 2.
    for (size_t length = 1; length <= longest; ++length) Print("%d\n", gppat_counters[length]);
}

}  // namespace kav::Afopt
