// What the cover-full table encodes and writes beside the code-table file.

#include "blocks/dwisk/codetable/Encoder.h"
#include "blocks/dwisk/codetable/coverfull/CFCodeTable.h"
#include "qtils/FileWriter.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

std::string CannotWrite(std::string_view operation, std::string_view writer,
                        const std::string& path) {
    return Format("%s - %s could not write file: %s", operation, writer, path);
}

}  // namespace

std::unique_ptr<Database> CFCodeTable::EncodeDB(bool withSingletons, const std::string& baseName) {
    for (const ItemSetPtr& element : elements.GetSets()) {
        uint32_t numRows = 0;
        // Only the number of rows is wanted here, so the returned support is dropped.
        // `WriteCodeFile` prints the value stored below.
        db->GetSupport(*element, &numRows);
        element->support = numRows;
    }
    return Encoder(*this).EncodeDB(withSingletons, baseName, ItemSetType::Uint16);
}

// The codes come from the encoder and the length from a cover of the table's own. The length is
// that of a single occurrence; the row's `usageCount` does not multiply it.
double CFCodeTable::EncodeRow(const ItemSet& row, std::vector<Item>& codes) {
    codes = Encoder(*this).EncodeRow(row);
    return CalcTransactionCodeLength(row);
}

void CFCodeTable::WriteCodeFile(const Database& encoded, const std::string& path) const {
    const std::vector<Code> codes = GetCodes();
    const ItemTranslator* translator = encoded.GetItemTranslator();
    TryWriteFile(path, [&](FileWriter& file) {
        for (const Item item : ItemsIn(encoded.GetAlphabet())) {
            // An encoded database may have renumbered its items, and the translator leads back to
            // the code number.
            const size_t code = translator ? translator->GetValue(item) : item;
            if (code < codes.size()) {
                const ItemSet& element = *codes[code].set;
                file.Print("%d=>%d (%d/%d):\t\t%s\n", item, code, element.usageCount,
                           element.support, element.ToString(true, false));
            } else {
                // Code numbers run through the elements first and then the single items, so with 3
                // elements code 5 stands for item 2.
                const size_t single = code - codes.size();
                file.Print("%d=>%d (%d):\t\t%d\n", item, code, alphabetCounts.at(single), single);
            }
        }
    });
}

// Writes one comma-separated line for the elements and one for the items. Every usage must be at
// least 1, as it is after `NormalizeUsageCounts`; a single 0 in either list is a failure. An empty
// list still yields its line, so the items stay on the second.
void CFCodeTable::WriteCodeLengthsToFile(const std::string& path) const {
    const auto lineOf = [this](const std::vector<uint32_t>& usages) {
        std::string line;
        for (const uint32_t usage : usages) {
            if (usage == 0) {
                throw OperationFailure("WriteCodeLengthsToFile",
                                       "Writing CodeLengths To File:: count 0 shouldn't happen!");
            }
            line += Format(line.empty() ? "%f" : ",%f", CodeLength(usage));
        }
        return line + "\n";
    };
    WriteFile(
        path, CannotWrite("WriteCodeLengthsToFile", "CtAnalyser", path),
        [&](FileWriter& file) { file.Write(lineOf(GetElementUsages()) + lineOf(alphabetCounts)); });
}

// The two sizes come first, so that a reader can tell where the element usages end and the item
// usages begin in the single column that follows.
void CFCodeTable::WriteCountsToFile(const std::string& path) const {
    FileWriter file(path,
                    CannotWrite("WriteCountsToFile", "CFCodeTable::WriteCountsToFile()", path));
    file.Print("%d\n%d\n", numSets, alphabetCounts.size());
    for (const uint32_t usage : GetElementUsages()) file.Print("%d\n", usage);
    for (const uint32_t usage : alphabetCounts) file.Print("%d\n", usage);
    file.Commit();
}

// Prints, for each row, the elements used, the uncovered rest, the single items and the total
// length. The usages come from the table but their total from `stats`, so `stats` must belong to
// the cover that last set those usages. A row is priced once, whatever its `usageCount`.
void CFCodeTable::WriteCover(const CoverStats& stats, const std::string& path) {
    FileWriter file(path, CannotWrite("WriteCover", "CFCodeTable::WriteCover()", path));
    for (const ItemSetPtr& row : db->GetRows()) {
        double rowLength = 0;
        // Adds the length to the row's total as well as returning it, so each code must pass
        // through here exactly once.
        const auto spend = [&](uint32_t usage) {
            const double length = CalcCodeLength(usage, stats.usgCountSum);
            rowLength += length;
            return length;
        };
        // This cover is not counted, so the usages being printed stay the same from row to row.
        const RowCodes& codes = coverer->Cover(*row, elements.GetSets(), GetSkipped());
        for (const auto& use : codes.elements) {
            const ItemSet& element = elements[use.position];
            file.Print("{%s} (%f) ", element.ToString(), spend(element.usageCount));
        }
        // The rest is read from the coverer's own cover set, so it has to be printed before the
        // next row is covered.
        file.Print("alph: %s\n", coverer->GetRest().ToString());
        for (const Item item : codes.items) {
            file.Print("%d=(%f) ", item, spend(alphabetCounts[item]));
        }
        file.Print("all = %f\n", rowLength);
    }
    file.Commit();
}

}  // namespace kav
