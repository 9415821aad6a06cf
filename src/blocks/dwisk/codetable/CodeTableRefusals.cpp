// What a code table answers to the operations that its variant does not offer.

#include "blocks/dwisk/codetable/CodeTable.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

// Returns the failure instead of throwing it, so that the `throw` stands in the caller and a
// function with a result needs no dummy return value.
Failure Lacks(const CodeTable& table, std::string_view operation) {
    return NotImplemented(operation, "code table " + table.GetConfigName());
}

}  // namespace

std::string CodeTable::SingleThreadHint() const {
    // The name the user typed is preferred, since the advice is to edit just that; a table without
    // one falls back on its configuration name.
    const std::string name = givenName.empty() ? GetConfigName() : givenName;
    return "code table " + name + " runs on one thread; put \"single-\" before its name";
}

// The qualified call bypasses virtual dispatch, so the optional is sure to hold a failure. Through
// an override that returns none, the dereference would be undefined.
std::unique_ptr<CodeTable> CodeTable::Clone() const { throw *CodeTable::CloneRefusal(); }

// A variant that can be copied must override this along with `Clone`; overriding one alone makes
// the answer and the behaviour disagree.
std::optional<Failure> CodeTable::CloneRefusal() const {
    return Refusal("CodeTable", SingleThreadHint());
}

// Goes together with `GetPrePruneList` below, which throws exactly this failure. A variant that
// offers pre-pruning has to override both.
std::optional<Failure> CodeTable::PrePruningRefusal() const {
    return NotImplemented("GetPrePruneList", kPrePruningHint);
}

void CodeTable::CommitAllDels(bool) { throw NotImplemented("CommitAllDels", kPrePruningHint); }
void CodeTable::RollbackAllDels() { throw NotImplemented("RollbackAllDels", kPrePruningHint); }
ItemSetList CodeTable::GetPrePruneList() { throw *CodeTable::PrePruningRefusal(); }

// There is no fallback that strings `Add`, `CoverDB` and `CommitAdd` together: a variant replays
// decisions only if it overrides these.
void CodeTable::AddAndCommit(ItemSetPtr, uint64_t) { throw Lacks(*this, "AddAndCommit"); }
void CodeTable::DelAndCommit(const ItemSet&) { throw Lacks(*this, "DelAndCommit"); }
void CodeTable::UndoPrune(ItemSetPtr) { throw Lacks(*this, "UndoPrune"); }

// `MakeSingletons` can do the work, but a variant has to opt in by overriding this.
ItemSetList CodeTable::GetSingletonList() const { throw Lacks(*this, "GetSingletonList"); }
const RowList& CodeTable::GetAlphabetUsage(Item) const { throw Lacks(*this, "GetAlphabetUsage"); }

// Reading one count through `GetAlphabetCount` works on any table; only the view of them all has
// to be offered by the variant.
std::span<const uint32_t> CodeTable::GetAlphabetCounts() const {
    throw Lacks(*this, "GetAlphabetCounts");
}

void CodeTable::CalcTotalSize(CoverStats&) { throw Lacks(*this, "CalcTotalSize"); }
double CodeTable::CalcCodeTableSize() { throw Lacks(*this, "CalcCodeTableSize"); }
// `SumRowLengths` is the alternative that does not end here, as it needs only the row length that
// every concrete table must define.
double CodeTable::CalcEncodedDbSize(const Database&) { throw Lacks(*this, "CalcEncodedDbSize"); }
// Uses the fixed text of `Refusal` with an empty context, so unlike its neighbours this failure
// does not name the table.
void CodeTable::AddSTSpecialCode() { throw Refusal("AddSTSpecialCode"); }

double CodeTable::CalcTransactionCodeLength(const ItemSet&, std::span<const double>) {
    throw Lacks(*this, "CalcTransactionCodeLength");
}

void CodeTable::CoverMaskedDB(CoverStats&, std::span<const uint32_t>) {
    throw Lacks(*this, "CoverMaskedDB");
}

// Does not forward to the overload without the flag, nor the other way round: a variant that
// overrides one still throws on the other.
void CodeTable::CoverMaskedDB(CoverStats&, std::span<const uint32_t>, bool) {
    throw Lacks(*this, "CoverMaskedDB");
}

// Overriding just one `CalcEncodedDbSize` in a derived class hides the other from calls made
// through that class, unless a using-declaration brings it back.
double CodeTable::CalcEncodedDbSize() { throw Lacks(*this, "CalcEncodedDbSize"); }
uint32_t CodeTable::GetOldAlphabetCount(Item) const { throw Lacks(*this, "GetOldAlphabetCount"); }
uint64_t CodeTable::GetSumUsageCounts() const { throw Lacks(*this, "GetSumUsageCounts"); }
uint32_t CodeTable::GetNumItemSets() const { throw Lacks(*this, "GetNumItemSets"); }

std::unique_ptr<Database> CodeTable::EncodeDB(bool, const std::string&) {
    throw Lacks(*this, "EncodeDB");
}

double CodeTable::EncodeRow(const ItemSet&, std::vector<Item>&) { throw Lacks(*this, "EncodeRow"); }

void CodeTable::WriteCodeFile(const Database&, const std::string&) const {
    throw Lacks(*this, "WriteCodeFile");
}

void CodeTable::WriteCodeLengthsToFile(const std::string&) const {
    throw Lacks(*this, "WriteCodeLengthsToFile");
}

void CodeTable::WriteCountsToFile(const std::string&) const {
    throw Lacks(*this, "WriteCountsToFile");
}

void CodeTable::WriteCover(const CoverStats&, const std::string&) {
    throw Lacks(*this, "WriteCover");
}

}  // namespace kav
