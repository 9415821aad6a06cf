#include "tasks/MineTH.h"

#include "croupier/Croupier.h"
#include "pipeline/Databases.h"

namespace kav {

void MineTH::HandleTask() {
    static constexpr Word<void (MineTH::*)()> kCommands[] = {
        {"frequent", &MineTH::MineFrequentSets},
        {"le", &MineTH::MineLowEntropySets},
    };
    (this->*SelectCommand(kCommands, "HandleTask - "))();
}

std::string MineTH::BuildWorkingDir() const {
    GetCommand();  // A run without a command fails before it makes a directory.
    return "mine/";
}

void MineTH::MineFrequentSets() {
    // Fails for a name that does not say what to mine.
    ItemSetCollection::ParseTag(mConfig.Read<std::string>("iscname"));
    const std::unique_ptr<Database> db = ProvideDatabase(mConfig);
    Croupier::Create(mConfig)->MinePatternsToFile(db.get());
}

void MineTH::MineLowEntropySets() { throw NotImplemented("MineLowEntropySets"); }

}  // namespace kav
