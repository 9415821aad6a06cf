/*
 * Turns the configured command into a call of one method, through a table of member pointers that
 * also guards the name of the working directory. The methods that load a database check a name or
 * the thresholds first, so that a bad setting fails before the data is read. The work itself lies
 * in the miners, the export, the robustness test and the pipeline functions that they call.
 */
#include "tasks/test/TestTH.h"

#include "blocks/dwisk/codetable/coverpartial/CPAOCodeTable.h"
#include "croupier/afopt/AfoptCroupier.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"
#include "pipeline/RunSetup.h"
#include "tasks/test/EclatMiner.h"
#include "tasks/test/PatternExport.h"
#include "tasks/test/Robustness.h"
#include "zaro/Zaro.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

/// With its gaps left open: filled in, they would pass for infrequent items.
std::unique_ptr<Database> RetrieveForEclat(const Config& config) {
    const auto name = config.Read<std::string>("dbname");
    return Database::RetrieveDatabase(name, ReadDataType(config, "bm128"));
}

/// Whether a set lies within the thresholds depends on the data, so that none is a result too.
void SayNoSetFound() {
    PrintText(
        " * Found no set within the thresholds. The items are taken in item order, up to the "
        "first that is in fewer than minsup rows.\n");
}

}  // namespace

TestTH::Command TestTH::SelectedCommand() const {
    // A new command needs its entry here. The same word then names its working directory.
    static constexpr Word<Command> kCommands[] = {
        {"testshizzle", &TestTH::TestShizzle},
        {"wilbo", &TestTH::WilboPatterns},
        {"dealer", &TestTH::Dealer},
        {"minefis", &TestTH::TestMineFrequentItemSets},
        {"minemfis", &TestTH::TestMineMostFrequentItemsets},
        {"robust", &TestTH::TestCandidateSetRobustness},
        {"minedwisk", &TestTH::TestDwiskOnTheFly},
    };
    return SelectCommand(kCommands, "HandleTask: ");
}

void TestTH::HandleTask() { (this->*SelectedCommand())(); }

// The command names the directory, so only a command of the table may make one.
std::string TestTH::BuildWorkingDir() const {
    SelectedCommand();
    return GetCommand() + "/";
}

void TestTH::TestShizzle() {
    const CPAOCodeTable plain;
    const CPAOCodeTable named("coverpartial-alt-orderly-length");
    // The answers are dropped, as the point is that the calls return without a database. The named
    // table is asked twice, which covers a repeated call as well.
    for (const CodeTable* table : {&named, &named, &plain}) table->GetAlphabetSize();
}

void TestTH::WilboPatterns() {
    // A static switch, which this method does not set back.
    Zaro::sMineToMemory = true;
    const auto dbName = mConfig.Read<std::string>("dbname");
    const auto iscName = mConfig.Read<std::string>("iscname");
    // Both refuse a name that cannot be mined before the database is read.
    KavMain::CheckMinable(iscName);
    // Made only for its check of the name; ExportPatterns creates a miner of its own.
    const AfoptCroupier miner(iscName);
    ExportPatterns(*ProvideDatabase(dbName, ReadDataType(mConfig)), iscName);
}

void TestTH::Dealer() {
    constexpr int kNumRuns = 90;
    Zaro::sMineToMemory = true;
    const auto dbName = mConfig.Read<std::string>("dbname");
    const auto iscName = mConfig.Read<std::string>("iscname");
    KavMain::CheckMinable(iscName);
    // Read once and shared by all 90 runs, so that only the mining is repeated.
    const auto db = ProvideDatabase(dbName);
    const MiningOptions options{
        .loadAll = true, .storeType = IscFileType::Text, .chunkType = IscFileType::Text};
    for (int run = 1; run <= kNumRuns; ++run) {
        Print("Going for run #%d\n", run);
        // Local to the loop body, so one run lets go of its collection before the next one mines.
        const auto collection = KavMain::MineItemSetCollection(iscName, *db, options);
        Print("Just mined %d patterns for you\n", collection->GetNumItemSets());
    }
}

void TestTH::TestMineFrequentItemSets() {
    EclatMiner::CheckSettings(mConfig);
    // The database and the miner are temporaries that last until the whole condition is evaluated,
    // and so through the search.
    if (!EclatMiner(*RetrieveForEclat(mConfig), mConfig).MineFIS()) SayNoSetFound();
}

void TestTH::TestMineMostFrequentItemsets() {
    EclatMiner::CheckSettings(mConfig);
    if (!EclatMiner(*RetrieveForEclat(mConfig), mConfig).MineMFIS()) SayNoSetFound();
}

void TestTH::TestCandidateSetRobustness() {
    Zaro::sMineToMemory = true;
    // Must come before the constructor, which already reads the database.
    Robustness::CheckSettings(mConfig);
    Robustness(mConfig).Run();
}

void TestTH::TestDwiskOnTheFly() {
    const auto name = mConfig.Read<std::string>("ctName", "coverfull");
    CodeTable::Create(name, kStandInType);  // Refuses a name before the database is read.
    const auto db = RetrieveForEclat(mConfig);
    // The data type of the database is known only now, so the creation is tried again with it.
    // This table is dropped too.
    CodeTable::Create(name, db->GetDataType());
    PrintText(" * Set-up done, nothing to run: compressing while mining is not available.\n");
}

}  // namespace kav
