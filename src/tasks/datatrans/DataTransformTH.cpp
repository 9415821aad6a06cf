/*
 * Looks up the configured command in a table of member function pointers and runs the match on
 * this object, so a new command needs a row here as well as its method.
 */
#include "tasks/datatrans/DataTransformTH.h"

#include "qtils/logger/Logger.h"

namespace kav {

void DataTransformTH::HandleTask() {
    static constexpr Word<void (DataTransformTH::*)()> kCommands[] = {
        {"convertdb", &DataTransformTH::ConvertDB},
        {"isc2bisc", &DataTransformTH::Isc2Bisc},
        {"convertisc", &DataTransformTH::ConvertISC},
        {"swaprnd", &DataTransformTH::SwapRandomiseDB},
        {"mergechunks", &DataTransformTH::MergeChunks},
        {"split", &DataTransformTH::SplitDB},
        {"sample", &DataTransformTH::SampleDB},
    };
    // Set before the dispatch, so that it holds for whichever command runs.
    Logger::sLogToDisk = false;
    (this->*SelectCommand(kCommands, "DataTransformTH :: "))();
}

}  // namespace kav
