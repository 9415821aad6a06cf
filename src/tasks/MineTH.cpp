#include "tasks/MineTH.h"

#include "croupier/Croupier.h"
#include "pipeline/Databases.h"
#include "pipeline/KavMain.h"

namespace kav {

MineTH::Command MineTH::SelectedCommand() const {
    static constexpr Word<Command> kCommands[] = {
        {"frequent", &MineTH::MineFrequentSets},
        {"le", &MineTH::MineLowEntropySets},
    };
    return SelectCommand(kCommands, "HandleTask - ");
}

void MineTH::HandleTask() { (this->*SelectedCommand())(); }

std::string MineTH::BuildWorkingDir() const {
    SelectedCommand();  // A run without a command it knows fails before it makes a directory.
    return "mine/";
}

void MineTH::MineFrequentSets() {
    // Fails for a name that does not say what to mine, and the miner for settings it does not
    // take, before the database is read. The database outlives the miner, which borrows it.
    KavMain::CheckMinable(mConfig.Read<std::string>("iscname"));
    std::unique_ptr<Database> db;
    const std::unique_ptr<Croupier> miner = Croupier::Create(mConfig);
    db = ProvideDatabase(mConfig);
    miner->MinePatternsToFile(db.get());
}

void MineTH::MineLowEntropySets() { throw NotImplemented("MineLowEntropySets"); }

}  // namespace kav
