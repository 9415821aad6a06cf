/*
 * Prepares and finishes a run whose candidates are unions of codes already in the table. DoeJeDing
 * sets the minimum support and gives the loaded elements their rows before Search, since
 * MakeCandidate derives a union's support from its occurrence rows. Derived classes decide in
 * Search which pairs to join and which unions to keep.
 */
#include "blocks/zeva/UnionCompressor.h"

#include "zaro/db/Database.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {

MinSupport UnionCompressor::MinSupportOf(const std::string& tag) {
    return MinSupport::FromTag(ItemSetCollection::ParseTag(tag).settings, tag);
}

std::unique_ptr<CodeTable> UnionCompressor::DoeJeDing(uint64_t, uint32_t) {
    mMinSup = MinSupportOf(mTag).GetAbsolute(mDb->GetNumTransactions(), MinSupport::Rounding::Down);
    mDb->EnableFastDBOccurences();
    // The elements of a loaded table do not know their rows yet.
    for (const ItemSetPtr& element : mCT->GetItemSetList()) {
        // The usages are set aside and put back, so that the element keeps the usage it was loaded
        // with.
        RowList usages = element->GetUsages();
        mDb->DetermineOccurrences(*element);
        element->SetUsage(std::move(usages));
    }
    StartRun();
    if (mWriteLogFile) OpenLogFile();
    const RunEnd end = Search();
    CloseLogFile();
    return FinishRun(end);
}

ItemSetList UnionCompressor::MakeOccurringSingletons() const {
    ItemSetList singletons = mCT->GetSingletonList();
    for (const ItemSetPtr& singleton : singletons) singleton->DetermineDBOccurence(*mDb);
    std::erase_if(singletons, [](const ItemSetPtr& singleton) { return singleton->support == 0; });
    return singletons;
}

ItemSetPtr UnionCompressor::MakeCandidate(const ItemSet& first, const ItemSet& second) const {
    ItemSetPtr candidate = first.Union(second);
    candidate->support = candidate->GetNumOccs();
    if (mDb->HasBinSizes()) {
        for (const uint32_t row : candidate->GetOccs()) {
            // Each row is already counted once, so only the surplus is added: rows with counts 3
            // and 1 give 2 + 2 + 0 = 4.
            candidate->support += mDb->GetRow(row).usageCount - 1;
        }
    }
    if (candidate->support < mMinSup) return nullptr;
    candidate->candidateId = ItemSetCounts::kNoCandidateId;
    mDb->CalcStdLength(*candidate);
    return candidate;
}

std::string UnionCompressor::Describe(const ItemSet& set) const {
    return set.ToCodeTableString(mCT->GetUsageCount(set));
}

}  // namespace kav
