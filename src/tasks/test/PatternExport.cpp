/*
 * Mines the patterns once and writes three text files from that one list. A pattern's position in
 * the list, counted from 0, ties the files together: it gives the line in the first, the number in
 * the second and the column in the third. The order of the list must therefore not change between
 * the writes.
 */
#include "tasks/test/PatternExport.h"

#include "croupier/afopt/AfoptCroupier.h"
#include "qtils/FileWriter.h"
#include "qtils/ScratchDirectory.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

ItemSetList MinePatterns(const Database& db, const std::string& iscName) {
    // Declared before the miner, and so destroyed after it.
    const ScratchDirectory scratch(Zaro::sWorkingDir);
    AfoptCroupier miner(iscName);
    miner.SetMergeDirectory(scratch.GetPath());
    const ItemSetCollection::Ptr collection = miner.MinePatternsToMemory(&db);
    collection->LoadAll();
    return collection->GetLoadedItemSets();
}

void WriteOccurrences(FileWriter& out, const ItemSet& row, const ItemSetList& patterns) {
    std::vector<size_t> numbers;
    for (size_t number = 0; number < patterns.size(); ++number) {
        // Of three patterns, a row that holds the first and the last gets 0 and 2 here, and 1, 0,
        // 1 in the matrix. A row that holds none still gets its line, which keeps line and row
        // numbers in step.
        if (row.IsSubset(*patterns[number])) numbers.push_back(number);
    }
    out.Write(Join(numbers, "\t") + "\n");
}

void WriteMatrixLine(FileWriter& out, const ItemSet& row, const ItemSetList& patterns) {
    for (const ItemSetPtr& pattern : patterns) {
        if (&pattern != &patterns.front()) out.Write("\t");
        out.Write(row.IsSubset(*pattern) ? "1" : "0");
    }
    out.Write("\n");
}

}  // namespace

void ExportPatterns(const Database& db, const std::string& iscName) {
    const ItemSetList patterns = MinePatterns(db, iscName);
    const std::string stem = Zaro::sWorkingDir + iscName;
    TryWriteFile(stem + "-patterns.txt", [&](FileWriter& out) {
        for (const ItemSetPtr& pattern : patterns) {
            out.Print("%s\n", pattern->ToString(/*withCount=*/false, /*withSupport=*/true));
        }
    });
    TryWriteFile(stem + "-occurences.txt", [&](FileWriter& out) {
        for (const ItemSetPtr& row : db.GetRows()) WriteOccurrences(out, *row, patterns);
    });
    TryWriteFile(stem + "-matrix.txt", [&](FileWriter& out) {
        for (const ItemSetPtr& row : db.GetRows()) WriteMatrixLine(out, *row, patterns);
    });
}

}  // namespace kav
