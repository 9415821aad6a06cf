/*
 * Holds what the compressors of this family share: their settings, trial and acceptance of a
 * candidate, and progress reports. A trial goes through SizeWith, which leaves the table as it
 * was, while AcceptAndNote makes an added candidate permanent and remembers it for the next
 * report. The hash policy travels as a letter in front of the short name, written and read back
 * here.
 */
#include "blocks/zeva/ZevaZizi.h"

#include <utility>

#include "qtils/Config.h"
#include "qtils/Word.h"
#include "zaro/Zaro.h"

namespace kav {
namespace {

constexpr Word<HashPolicyType> kHashPolicies[] = {
    {"n", HashPolicyType::None},
    {"a", HashPolicyType::All},
    {"c", HashPolicyType::Candidates},
};

constexpr size_t kProgressWidth = 45;

}  // namespace

ZevaZizi::ZevaZizi(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config)
    : DwiskAlgo(std::move(table)),
      mWriteLogFile(config.Read<bool>("writeLogFile", true)),
      mHashPolicy(policy) {
    // Only the address is kept, so the Config must live as long as the compressor uses it.
    mConfig = &config;
    mWriteCTLogFile = config.Read<bool>("writeCTLogFile", true);
    mWriteReportFile = config.Read<bool>("writeReportFile", true);
    mWriteProgressToDisk = config.Read<bool>("writeProgressToDisk", true);
}

void ZevaZizi::CheckSettings(PruneStrategy strategy) const {
    if (strategy == PruneStrategy::PreAccept) {
        throw PrePruningRefusal(
            "this family of compressors never prunes before a decision; only the classic loop "
            "does, with coverfull");
    }
}

std::string ZevaZizi::StringToHashPolicyType(std::string_view name, HashPolicyType& policy) {
    const size_t dash = name.find('-');
    // Only a known letter before the first dash is cut off. "a-x" gives All and returns "x"; "x-y"
    // gives None and comes back whole, as does a name without a dash.
    const auto found =
        dash == name.npos ? std::nullopt : FindWord(kHashPolicies, name.substr(0, dash));
    policy = found.value_or(HashPolicyType::None);
    return std::string(found ? name.substr(dash + 1) : name);
}

std::string ZevaZizi::HashPolicyTypeToString(HashPolicyType policy) {
    const std::string_view letter = TextOf(kHashPolicies, policy);
    if (letter.empty()) throw OperationFailure("HashPolicyTypeToString", "Say whut?");
    return std::string(letter);
}

std::string ZevaZizi::GetShortName() const {
    return HashPolicyTypeToString(mHashPolicy) + "-" + DwiskAlgo::GetShortName();
}

bool ZevaZizi::BestCandidate::Offer(const ItemSetPtr& candidate, double sizeWithIt) {
    // Only a smaller size wins, so the first of equals stays. Starting from 100, the offers 90, 95
    // and 90 leave the first one in place.
    if (!IsSmaller(sizeWithIt, size)) return false;
    size = sizeWithIt;
    set = candidate;
    return true;
}

double ZevaZizi::SizeWith(const ItemSetPtr& candidate, std::string_view negativeSize) {
    AddAndCover(*mCT, candidate, candidate->candidateId, negativeSize);
    // The size must be read before the rollback, which takes the candidate out again.
    const double size = GetSize();
    mCT->RollbackAdd();
    return size;
}

ItemSetList ZevaZizi::AcceptAndNote(const ItemSet& candidate) {
    mLastAccepted = {candidate.support, candidate.GetLength()};
    return Accept(*mCT);
}

void ZevaZizi::ReportStart() {
    // Does not ask mReportIter, so the starting point is written even when iterations are not
    // reported.
    if (mWriteProgressToDisk) ProgressToDisk(*mCT, 0, 0, 0, ReportType::All);
}

void ZevaZizi::ReportIteration(Acceptance last, uint64_t count) {
    if (!mWriteProgressToDisk || !mReportIter) return;
    ProgressToDisk(*mCT, last.support, last.length, count, mReportIterStyle);
}

void ZevaZizi::ProgressToScreen(uint64_t numTested, const CodeTable& table) {
    if (Zaro::sOutputLevel == 0) return;
    const double size = table.GetCurStats().size;
    // The exchange stores the new size and yields the previous one: after 1000, a size of 940
    // gives a gain of 60, shown as -60.0b.
    const double gain = std::exchange(mPrevSize, size) - size;
    ProgressLine::PrintPassing(
        Format(" %c Progress:\t\t%lu (%d/s), %.00fb (-%.01fb)%s", ProgressLine::Spinner(numTested),
               numTested, mProgress.MeasureRate(numTested), size, gain, EndOfProgressLine()),
        kProgressWidth);
}

std::string ZevaZizi::EndOfProgressLine() const {
    return Format(" (%ds)    ", mProgress.GetElapsedSeconds());
}

}  // namespace kav
