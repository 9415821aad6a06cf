#pragma once

#include "blocks/dwisk/DwiskAlgo.h"

namespace kav {

/// Whether a multi-pass search skips the candidates that it has accepted before.
enum class HashPolicyType {
    None = 0,        ///< "n": it does not
    All = 1,         ///< "a": it does
    Candidates = 2,  ///< "c": the same
};

/// The base of the compressors that work in iterations: those that search a collection in several
/// passes, and those that generate their own candidates. It borrows the configuration.
class ZevaZizi : public DwiskAlgo {
public:
    ZevaZizi(std::unique_ptr<CodeTable> table, HashPolicyType policy, const Config& config);

    // The names of the families are defined in blocks/, which knows every compressor.

    /// Any compressor of this family or of `DwiskAlgo::CreateAlgo`; null for any other name.
    static std::unique_ptr<DwiskAlgo> CreateAlgo(const std::string& name, ItemSetType type,
                                                 const Config& config);
    /// Whether the named compressor takes nothing from its collection, so that none need be mined.
    static bool GeneratesCandidates(std::string_view name);

    /// Takes the policy's prefix, if there is one, off the name, and returns the rest.
    static std::string StringToHashPolicyType(std::string_view name, HashPolicyType& policy);
    static std::string HashPolicyTypeToString(HashPolicyType policy);

    std::string GetShortName() const override;
    /// Its searches run on one thread and never prune before a decision, so that "pre" is refused
    /// rather than run as "nop".
    void CheckSettings(PruneStrategy strategy) const override;

    void SetReportIter(bool report) { mReportIter = report; }
    void SetReportIterStyle(ReportType style) { mReportIterStyle = style; }

    using DwiskAlgo::LoadCodeTable;
    void LoadCodeTable(const std::string& path) { ResumeFrom(path); }

protected:
    /// What a report point says of the candidate that was accepted last.
    struct Acceptance {
        uint32_t support = 0;
        uint32_t length = 0;
    };

    /// The first of the candidates that give the smallest total size, if that is below `size`.
    struct BestCandidate {
        /// True when the candidate is the best so far.
        bool Offer(const ItemSetPtr& candidate, double sizeWithIt);

        double size;
        ItemSetPtr set = nullptr;
    };

    /// The total size that the table would have with the candidate. The table stays as it is.
    double SizeWith(const ItemSetPtr& candidate, std::string_view negativeSize = kNegativeSize);
    /// `Accept` for the pending `candidate`, which becomes the one accepted last.
    ItemSetList AcceptAndNote(const ItemSet& candidate);

    /// The report point before the first iteration.
    void ReportStart();
    /// The report point before any later one, if those are asked for.
    void ReportIteration(Acceptance last, uint64_t count);

    /// Shows the candidates tested so far, the total size, and the gain since the last call.
    void ProgressToScreen(uint64_t numTested, const CodeTable& table);
    virtual std::string EndOfProgressLine() const;

    void OpenLogFile() { mLogFile.Open(mOutputDir + mTag + ".log", LogFile::Mode::Replace); }
    void CloseLogFile() { mLogFile.Close(); }

    double GetSize() const { return mCT->GetCurStats().size; }

    bool mWriteLogFile;
    LogFile mLogFile;
    HashPolicyType mHashPolicy;
    bool mReportIter = false;
    ReportType mReportIterStyle = ReportType::All;
    Acceptance mLastAccepted;

private:
    double mPrevSize = 0;
};

}  // namespace kav
