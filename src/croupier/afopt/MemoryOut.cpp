/*
 * Forwards each pattern to a buffer while counting patterns and keeping the greatest length; the
 * buffer must exist before the first pattern, and it finishes before the base class records the
 * end.
 */
#include "croupier/afopt/MemoryOut.h"

#include "zaro/Zaro.h"

namespace kav::Afopt {
namespace {

constexpr uint64_t kProgressInterval = 10000;

void PrintProgress(uint64_t step) {
    constexpr std::string_view kSpinner = "-\\|/";
    PrintAbove(1, " %c Mining:\t\tin progress... (%d0k)\r", kSpinner[step % kSpinner.size()], step);
}

}  // namespace

MemoryOut::MemoryOut(const Database& db, Croupier& croupier) : mDatabase(db), mCroupier(croupier) {}

void MemoryOut::printSet(std::span<const Item> items, Counts counts) {
    mMaxSetLength = std::max<uint32_t>(mMaxSetLength, items.size());
    // The 20000th pattern gives step 2, which shows the spinner's third character and reads 20k.
    if (++mNumEmitted % kProgressInterval == 0) PrintProgress(mNumEmitted / kProgressInterval);
    mBuffer->Add(items, counts.support, hasSepNumRows ? counts.rows : counts.support);
}

void MemoryOut::finished(const RunSummary& summary) {
    mBuffer->Finish();
    Output::finished(summary);
}

}  // namespace kav::Afopt
