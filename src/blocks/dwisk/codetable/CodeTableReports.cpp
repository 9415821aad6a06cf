// The reports that every code table can write.

#include <algorithm>

#include "blocks/dwisk/codetable/CodeTable.h"
#include "qtils/FileWriter.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

// A failure is printed and control returns to the caller, so a missing report does not stop the
// work that asked for it.
void WriteReport(const std::string& path, const std::function<void(FileWriter&)>& write) {
    if (TryWriteFile(path, write)) return;
    Print("Cannot open codetable stats file for writing!\nFilename: %s\n", path);
}

const char* Sign(uint32_t a, uint32_t b) { return a < b ? "<" : a > b ? ">" : "="; }

/// By the items alone, since two tables need not have the same representation.
const Code* FindEqual(const std::vector<Code>& codes, const ItemSet& set) {
    // The search is linear and fetches the items of each code anew, so comparing two tables costs
    // time in proportion to the product of their sizes. The result points into `codes` and is
    // valid only as long as that vector is.
    const std::vector<Item> items = set.GetValues();
    const auto found = std::ranges::find(codes, items, [](Code c) { return c.set->GetValues(); });
    return found == codes.end() ? nullptr : &*found;
}

size_t WriteIntersection(FileWriter& file, const std::vector<Code>& a, const std::vector<Code>& b) {
    size_t count = 0;
    for (const auto& [set, usage] : a) {
        const Code* other = FindEqual(b, *set);
        if (!other) continue;
        // The sign reads from left to right: usage 7 here and 4 in the other table gives "7 > 4".
        file.Print("%d %s %d\t:\t%s\n", usage, Sign(usage, other->usage), other->usage,
                   set->ToString(false, true));
        ++count;
    }
    return count;
}

/// Returns its line for the round-up.
std::string WriteDifference(FileWriter& file, const std::string& title, const std::vector<Code>& a,
                            const std::vector<Code>& b) {
    file.Print("\n\n-- Difference %s\n\n", title);
    size_t count = 0;
    for (const auto& [set, usage] : a) {
        // Looks in one direction only, which is why the comparison calls this twice with the
        // tables swapped.
        if (FindEqual(b, *set)) continue;
        file.Print("%s (%u,%u)\n", set->ToString(), usage, set->support);
        ++count;
    }
    return Format("%s: %d\n", title, count);
}

}  // namespace

void CodeTable::WriteStatsFile(const ItemSetCollection& candidates, const std::string& path) const {
    const std::vector<Code> codes = GetCodes();
    // Only the elements enter the total, not the singletons. For usages 3 and 1 the first code
    // length is therefore that of 3 uses out of 4, and differs from a length that counts singleton
    // uses as well.
    uint64_t total = 0;
    for (const Code& code : codes) total += code.usage;
    const ItemSetList& loaded = candidates.GetLoadedItemSets();

    WriteReport(path, [&](FileWriter& file) {
        file.Write("ctIndex;candIndex;length;count;support;codeLength\n");
        for (size_t position = 0; const Code& code : codes) {
            const auto equal = std::ranges::find_if(
                loaded, [&](const ItemSetPtr& candidate) { return candidate->Equals(*code.set); });
            // `candIndex` is the zero-based place of the first equal candidate, or -1 when none is
            // equal. A usage of 0 has no finite code length, so 0.0 stands in that column as a
            // marker and not as a cost.
            file.Print("%d;%ld;%d;%d;%d;%.4f\n", position++,
                       equal == loaded.end() ? -1 : equal - loaded.begin(), code.set->GetLength(),
                       code.usage, code.set->support,
                       code.usage > 0 ? CalcCodeLength(code.usage, total) : 0.0);
        }
    });
}

void CodeTable::WriteComparisonFile(const CodeTable& other, const std::string& name,
                                    const std::string& otherName, const std::string& path) const {
    // `GetCodes` writes to no element, so the usages of both tables can be held side by side even
    // where they share sets.
    const std::vector<Code> mine = GetCodes();
    const std::vector<Code> theirs = other.GetCodes();
    WriteReport(path, [&](FileWriter& file) {
        file.Print("** Comparison of code tables:\n\t%s\n\t\t&\n\t%s\n\n", name, otherName);
        file.Write("-- Intersection\n\n");
        const size_t numCommon = WriteIntersection(file, mine, theirs);
        // Each call writes its section at once and returns only its summary line. The calls
        // therefore have to stay in the order of the report, while the lines are collected for the
        // round-up at the end.
        std::string differences = WriteDifference(file, name + " \\ " + otherName, mine, theirs);
        differences += WriteDifference(file, otherName + " \\ " + name, theirs, mine);

        file.Write("\n\n-- Alphabet\n\n");
        for (size_t item = 0; item < alphabetCounts.size(); ++item) {
            const uint32_t a = alphabetCounts[item];
            // The loop follows this table's alphabet; an item number beyond the other's alphabet
            // is shown with usage 0 there.
            const uint32_t b = item < other.alphabetCounts.size() ? other.alphabetCounts[item] : 0;
            file.Print("%d:\t%5d %s %5d\n", item, a, Sign(a, b), b);
        }
        file.Print("\n\n-- Round up\n\n# sets: %d <> %d\nIntersection: %d\n\n%s\n\nThe End.\n\n",
                   mine.size(), theirs.size(), numCommon, differences);
    });
}

}  // namespace kav
