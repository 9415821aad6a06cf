/*
 * Builds a reference code table, takes its elements out of the candidates and compresses the same
 * database again to compare the sizes. Run picks the routine that the test setting names, and
 * either routine gets its tables from CompressWithout. The report grows in memory, one
 * tab-separated line per table, and is written when the routine has returned.
 */
#include "tasks/test/Robustness.h"

#include <cmath>
#include <set>

#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "qtils/FileWriter.h"
#include "qtils/Word.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

/// The candidates that equal one of the elements, in collection order. Sorting the elements
/// would not give that order where it is random or lets sets tie.
ItemSetList FindCandidates(const ItemSetCollection& collection,
                           std::span<const ItemSetPtr> elements) {
    // Keyed by the items alone, because the elements come from the reference table and the
    // candidates from a collection that is provided separately, which makes pointers no basis for
    // a comparison.
    std::set<std::vector<Item>> wanted;
    for (const ItemSetPtr& element : elements) wanted.insert(element->GetValues());
    ItemSetList found;
    std::vector<Item> items;
    for (const ItemSetPtr& candidate : collection.GetLoadedItemSets()) {
        candidate->GetValuesIn(items);
        if (wanted.contains(items)) found.push_back(candidate);
    }
    return found;
}

using LeaveOut = void (Robustness::*)();

constexpr Word<LeaveOut> kTests[] = {
    {"noct", &Robustness::LeaveOutAll},
    {"noctelem", &Robustness::LeaveOutEach},
};

std::string ReadTestWord(const Config& config) { return config.Read<std::string>("test", "noct"); }

LeaveOut ReadTest(const Config& config) {
    return RequireWord(kTests, ReadTestWord(config), "test", "Unknown test: ");
}

}  // namespace

void Robustness::CheckSettings(const Config& config) {
    // Called for its refusal of an unknown word; the routine itself is looked up again in Run.
    ReadTest(config);
    KavMain::CheckCodeTableSettings(config);
    // The reference table's collection is kept as iscifmined says, unlike those of the copies.
    MiningOptions::Read(config);
}

// The configuration is held by reference and must outlive this object. The database comes last in
// the list, as it is in the class, because it needs the name that is set before it.
Robustness::Robustness(const Config& config)
    : mConfig(config),
      mDbName(config.Read<std::string>("dbname")),
      mIscName(config.Read<std::string>("iscname")),
      mPruneStrategy(config.Read<std::string>("pruneStrategy")),
      mDb(ProvideDatabase(mDbName)) {}

void Robustness::Run() {
    const LeaveOut leaveOut = ReadTest(mConfig);
    // Has to be there before the report starts, which describes it in its second line, and before
    // the routine reads its elements.
    mReference = KavMain::ProvideCodeTable(*mDb, mConfig, /*zap=*/false);
    StartReport(ReadTestWord(mConfig));
    (this->*leaveOut)();
    WriteReport();
}

void Robustness::LeaveOutAll() {
    const auto table =
        CompressWithout(mReference->GetItemSetList(), MiningOptions::Read(mConfig).storeType);
    Report("CT*", *table);
    PrintDifference(*table);
}

void Robustness::LeaveOutEach() {
    const ItemSetList elements = mReference->GetItemSetList();
    for (size_t i = 0; i < elements.size(); ++i) {
        // The span covers one entry of the local list, which has to stay unchanged during the
        // call. A reference table of three elements leads to three compressions, reported as CT*0,
        // CT*1 and CT*2.
        const auto table = CompressWithout({&elements[i], 1}, IscFileType::Text);
        Report(Format("CT*%d", i), *table);
        Print("elem %d: ", i);
        PrintDifference(*table);
    }
}

std::unique_ptr<CodeTable> Robustness::CompressWithout(std::span<const ItemSetPtr> elements,
                                                       IscFileType storeType) {
    // Provided anew in every call, since the removal below alters it: each round of LeaveOutEach
    // has to start from the full set of candidates.
    const auto collection = KavMain::ProvideItemSetCollection(mIscName, *mDb,
                                                              {.ifMined = IfMined::Store,
                                                               .loadAll = true,
                                                               .storeType = storeType,
                                                               .chunkType = IscFileType::Text});
    // The subset is passed in the collection's own order, which FindCandidates keeps by walking
    // the collection.
    collection->RemoveOrderedSubset(FindCandidates(*collection, elements));
    return KavMain::CreateCodeTable(*mDb, mConfig, *collection);
}

void Robustness::StartReport(const std::string& test) {
    mReportPath = Format("%scsr-%s-%s-%s.txt", Zaro::sWorkingDir, test, mIscName, mPruneStrategy);
    // The assignment discards any earlier text, so it must precede the first Report. The two zeros
    // fill the columns that count the sets in the table and the sets in use.
    mReport = Format("ST\t%.2f\t%d\t0\t0\n", mDb->GetStdDbSize(), mDb->GetAlphabetSize());
    Report("CT", *mReference);
}

void Robustness::Report(const std::string& label, const CodeTable& table) {
    const CoverStats& stats = table.GetCurStats();
    mReport += Format("%s\t%.2f\t%d\t%d\t%d\n", label, stats.size, stats.alphItemsUsed,
                      table.GetNumSets(), stats.numSetsUsed);
}

void Robustness::WriteReport() const {
    TryWriteFile(mReportPath, [&](FileWriter& out) { out.Write(mReport); });
}

void Robustness::PrintDifference(const CodeTable& table) const {
    const double before = mReference->GetCurStats().size;
    const double after = table.GetCurStats().size;
    // The difference has no sign; which table is smaller shows only in the two sizes before it.
    Print("%.2f and %.2f with a absolute difference of %.2f\n", before, after,
          std::abs(before - after));
}

}  // namespace kav
