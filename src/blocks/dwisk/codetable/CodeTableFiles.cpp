// Writing a code table to its file, and loading it again.

#include <algorithm>
#include <unordered_map>

#include "blocks/dwisk/codetable/CTFile.h"
#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/FileWriter.h"
#include "zaro/db/Database.h"

namespace kav {

// The order is a contract with `ReadFromDisk`: the header with its counts, then the elements in
// cover order, then one line per item. `longest` starts at 1 because the singletons have that
// length even when there are no elements.
std::string CodeTable::ToFileText() const {
    const std::vector<Code> codes = GetCodes();
    uint32_t longest = 1;
    for (const Code& code : codes) longest = std::max(longest, code.set->GetLength());

    std::string text = Format("%s\n%d %d %d %d\n", CTFile::kMagic, codes.size(),
                              db->GetAlphabetSize(), longest, db->HasBinSizes() ? 1 : 0);
    for (const Code& code : codes) text += code.set->ToCodeTableString(code.usage) + " \n";
    for (const auto& [item, count] : db->GetAlphabet()) {
        text += Format("%d (%u,%u)\n", item, GetAlphabetCount(item), count);
    }
    return text;
}

void CodeTable::WriteFileText(const std::string& path, const std::string& text) {
    TryWriteFileTwice(path, "Cannot open CodeTable file for writing!",
                      [&](FileWriter& file) { file.Write(text); });
}

void CodeTable::AddStored(ItemSetPtr element) {
    // The file holds no candidate id, and the load asks for no entry in the change log.
    Add(std::move(element), ItemSetCounts::kNoCandidateId);
    CommitAdd(false);
}

void CodeTable::ReadFromDisk(const std::string& path) {
    CTFile file(path, *db);
    // Usages are noted by pointer before the set is handed over, because adding it may reset its
    // count, as `ListCodeTable::Insert` does. They can be put back only after the last addition,
    // when the cover order is final.
    std::unordered_map<const ItemSet*, uint32_t> stored;
    for (uint32_t i = 0; i < file.GetNumSets(); ++i) {
        ItemSetPtr element = file.ReadNextItemSet();
        stored[element.get()] = element->usageCount;
        AddStored(std::move(element));
    }

    curStats.usgCountSum = 0;
    std::vector<uint32_t> usages;
    for (const Code& code : GetCodes()) {
        // An element that was in the table before the load is not in the map and keeps the usage
        // it had.
        usages.push_back(stored.contains(code.set) ? stored[code.set] : code.usage);
        curStats.usgCountSum += usages.back();
    }
    SetUsageCounts(usages);

    for (uint32_t i = 0; i < file.GetAlphabetSize(); ++i) {
        const ItemSetPtr singleton = file.ReadNextItemSet();
        SetAlphabetCount(singleton->GetLastItem(), singleton->usageCount);
        curStats.usgCountSum += singleton->usageCount;
    }
    // Without this, a later rollback would restore the usage sum of before the load.
    BackupStats();
}

}  // namespace kav
