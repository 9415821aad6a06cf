#pragma once

#include "blocks/dwisk/codetable/CodeTable.h"
#include "support/SampleData.h"

namespace kav::test {

/// Adds the items as a candidate and covers; a commit or a rollback must follow.
inline ItemSetPtr TryCandidate(CodeTable& table, const Items& items, uint64_t candidateId = 0) {
    const Database& db = table.GetDatabase();
    const ItemSetPtr candidate = db.CreateItemSet(items);
    db.DetermineOccurrences(*candidate);
    db.CalcStdLength(*candidate);
    table.Add(candidate, candidateId);
    table.CoverDB(table.GetCurStats());
    return candidate;
}

/// A covered table of the named kind with these elements, whether they pay or not.
inline std::unique_ptr<CodeTable> MakeTable(const std::string& name, Database& db,
                                            const Rows& elements = {}) {
    auto table = CodeTable::Create(name, db.GetDataType());
    table->UseThisStuff(db, db.GetDataType(), CTInitType::Standard);
    for (const Items& items : elements) {
        TryCandidate(*table, items);
        table->CommitAdd(false);
    }
    return table;
}

}  // namespace kav::test
