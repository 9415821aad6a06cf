// The records of a joint model, their usages and their sizes.

#include "blocks/verudoze/JointModel.h"

#include <numeric>

#include "zaro/db/Database.h"

namespace kav {
namespace {

bool IsSingleton(const ItemSet& set) { return set.GetLength() == 1; }

void AppendRecords(JointModel::RecordList& list, const PseudoCT& table) {
    for (const auto& record : table.GetRecords()) list.push_back(record.get());
}

}  // namespace

// The sizes are measured last, when the tables exist, so that the committed and the tentative
// sizes start out equal. The code tables and the database are only borrowed and must outlive the
// model.
JointModel::JointModel(const Database& whole,
                       std::span<const std::unique_ptr<CodeTable>> codeTables, uint32_t minSupport)
    : mDb(whole),
      mCodeTables(codeTables),
      mNumCombinedCTs(static_cast<uint32_t>(codeTables.size())),
      mAllSplits(mNumCombinedCTs),
      mTables(mNumCombinedCTs + 1),
      mCommitted(mNumCombinedCTs),
      mTentative(mNumCombinedCTs) {
    std::iota(mAllSplits.begin(), mAllSplits.end(), 0);
    UpdateSingletonsCCT(minSupport);
    CalcTotalEncodedSize();
}

void JointModel::UpdateSingletonsCCT(uint32_t minSupport) {
    for (const ItemSetPtr& singleton : mDb.GetAlphabetSets()) {
        if (singleton->support < minSupport) continue;
        // The ID has to be set before the record is made, because the record's constructor copies
        // it from the set.
        singleton->SetDNID(singleton->ToString());
        mAlphabetTable.Add(IsRecord(singleton, mNumCombinedCTs));
    }
}

std::span<const uint32_t> JointModel::SplitsOf(uint32_t table) const {
    // The result is a view into `mAllSplits`, where each element equals its own index. With 3
    // splits, table 1 gives the stretch {1} and table 3, the common one, gives {0, 1, 2}. Callers
    // can thus loop over either kind of table alike.
    const std::span all = mAllSplits;
    return table == GetCommonIndex() ? all : all.subspan(table, 1);
}

JointModel::RecordList JointModel::GetRecords(uint32_t table) const {
    if (table == GetCommonIndex()) return CollectItemSetRecordsInCCT();
    RecordList records;
    AppendRecords(records, mTables[table]);
    return records;
}

JointModel::RecordList JointModel::CollectItemSetRecordsInCCT() const {
    RecordList records;
    AppendRecords(records, mAlphabetTable);
    AppendRecords(records, mTables[GetCommonIndex()]);
    return records;
}

// --- Usages

uint32_t JointModel::GetUsageCount(const ItemSet& copy, uint32_t split) const {
    // All splits share one set object per singleton, so it cannot hold a count for each split; the
    // count comes from the split's code table instead.
    return IsSingleton(copy) ? GetCodeTable(split).GetAlphabetCount(copy.GetLastItem())
                             : copy.usageCount;
}

uint32_t JointModel::GetPrevUsageCount(const ItemSet& copy, uint32_t split) const {
    return IsSingleton(copy) ? GetCodeTable(split).GetOldAlphabetCount(copy.GetLastItem())
                             : copy.prevUsageCount;
}

uint32_t JointModel::GetUsageCount(const IsRecord& record, uint32_t table) const {
    uint32_t sum = 0;
    // Every split of the table must have a copy here. A record from a split's own table has just
    // that one, so asking for it with the common index would dereference null.
    for (const uint32_t split : SplitsOf(table)) sum += GetUsageCount(*record.copies[split], split);
    return sum;
}

uint32_t JointModel::GetPrevUsageCount(const IsRecord& record, uint32_t table) const {
    uint32_t sum = 0;
    for (const uint32_t split : SplitsOf(table)) {
        sum += GetPrevUsageCount(*record.copies[split], split);
    }
    return sum;
}

std::span<const uint32_t> JointModel::GetUsages(const ItemSet& copy, uint32_t split) const {
    if (!IsSingleton(copy)) return copy.GetUsages();
    const CodeTable& codeTable = GetCodeTable(split);
    const Item item = copy.GetLastItem();
    // The list names rows that hold the item, and it is cut to the number of rows that use its
    // code. The length is therefore exact even where the rows are not.
    return std::span(codeTable.GetAlphabetUsage(item)).first(codeTable.GetAlphabetCount(item));
}

RowList JointModel::GetUsageList(const IsRecord& record, uint32_t table) const {
    RowList list;
    for (const uint32_t split : SplitsOf(table)) {
        const std::span rows = GetUsages(*record.copies[split], split);
        // Rows 2 and 5 of split 0 followed by rows 0 and 5 of split 1 give 2, 5, 0, 5: neither
        // sorted nor free of repeats, so this list is not fit for a merge intersection.
        list.insert(list.end(), rows.begin(), rows.end());
    }
    return list;
}

// --- Sizes

double JointModel::CalcTotalEncodedSize() {
    for (const uint32_t split : mAllSplits) Measure(split);
    Measure(GetCommonIndex());
    // This makes whatever the tables hold now the committed state, so it must not run while a
    // change is pending: a later rollback would restore the sizes with that change.
    mCommitted = mTentative;
    return GetTotalSize();
}

void JointModel::Measure(uint32_t table) {
    // The model cost belongs to the one table, but the data sizes belong to the splits, so
    // measuring the common table refreshes the data size of every split.
    mTentative.modelCosts[table] = CalcEncodedSizeOfCTFromSingleCT(table);
    for (const uint32_t split : SplitsOf(table)) {
        mTentative.dbSizes[split] = mCodeTables[split]->CalcEncodedDbSize();
    }
}

double JointModel::CalcEncodedSizeOfCTFromSingleCT(uint32_t table) const {
    // The number of records is encoded too, so adding or deleting a record can change the cost by
    // more than its own entry.
    double cost = UniversalCodeLength(static_cast<uint32_t>(mTables[table].Size()));
    for (const auto& record : mTables[table].GetRecords()) cost += record->entryCost;
    return cost;
}

// The item codes come from the whole database and not from a split, so a set costs the same in
// whichever table it is written.
double JointModel::CalcEntryCost(const ItemSet& set) const {
    return UniversalCodeLength(set.GetLength()) + CalcEncodedSizeOfItemSetByST(set);
}

double JointModel::CalcEncodedSizeOfItemSetByST(const ItemSet& set) const {
    return mDb.CalcStdLength(set.GetValues());
}

double JointModel::CalcExpectation(const ItemSet& set) const {
    // A double, so that the division below keeps its fraction. Items in 500 and 200 of 1000 rows
    // give 0.5 * 0.2 = 0.1, a share and not a number of rows.
    const double numRows = mDb.GetNumRows();
    double share = 1;
    for (const Item item : set.GetValues()) share *= mDb.GetAlphabetNumRows()[item] / numRows;
    return share;
}

}  // namespace kav
