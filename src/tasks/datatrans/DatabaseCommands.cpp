#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "qtils/FileHandle.h"
#include "qtils/FileUtils.h"
#include "qtils/RandomUtils.h"
#include "qtils/StringUtils.h"
#include "tasks/datatrans/DataTransformTH.h"
#include "tasks/datatrans/DbConversion.h"
#include "tasks/recovery/Experiment.h"
#include "zaro/Zaro.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

std::unique_ptr<Database> Retrieve(const std::string& name) {
    return Database::RetrieveDatabase(name, ItemSetType::Uint16);
}

/// A directory below the experiment directory, created when missing.
std::string OutputDirectory(const std::string& name) {
    const std::string directory = Zaro::sExpDir + name + "/";
    if (!FileUtils::CreateDirIfNotExists(directory)) {
        throw Failure("Could not create a directory for the results.",
                      DescribeFileError(directory));
    }
    return directory;
}

/// A whole number counts swaps; one with a "." is a multiple of the item occurrences. The number
/// also names the copies, so it must be written alone: "1e3" is 1000, "1e3x" and "1e3 swaps" are
/// refused.
uint64_t ParseNumSwaps(const std::string& text, uint64_t numItems) {
    const auto fail = [&](std::string_view message) {
        constexpr char kForms[] = "; expected a count such as 5000 or a multiple such as 1.0";
        return OperationFailure("SwapRandomiseDB", message, "numswaps = " + text + kForms);
    };
    const auto leading = StringUtils::SplitLeadingNumber<double>(text);
    if (!leading || !StringUtils::ReadNumber<double>(text)) {
        throw fail("The number of swaps is not a number.");
    }
    if (!StringUtils::Trim(leading->rest).empty()) {
        throw fail("The number of swaps must be written alone: it names the copies.");
    }
    const double written = leading->number;
    if (text.find('.') == std::string::npos) {
        if (const auto count = StringUtils::ReadNumber<uint64_t>(text)) return *count;
        if (written < 0) {
            throw fail("The number of swaps is below the range; the smallest allowed is 0.");
        }
        if (written == std::floor(written)) {
            throw fail(Format("The number of swaps is too large; the largest allowed is %lu.",
                              std::numeric_limits<uint64_t>::max()));
        }
        throw fail("The number of swaps is not a whole number.");
    }
    // The sign is looked at apart, as the check before the database multiplies by 0.
    const double swaps = written * static_cast<double>(numItems);
    constexpr double kMostSwaps = 1e18;
    if (!(written >= 0 && swaps <= kMostSwaps)) throw fail("The number of swaps is out of range.");
    return std::llround(swaps);
}

/// The number of a text that `ParseNumSwaps` takes, for the names of the copies: "1e3" names them
/// as "1000" does. A multiple keeps a ".", so that "1.0" and "1" still name different copies.
std::string SwapsName(const std::string& text) {
    if (text.find('.') == std::string::npos) {
        return std::to_string(StringUtils::ReadNumber<uint64_t>(text).value());
    }
    // The shortest text that reads back as the number is how a plain one is written; -0 is 0.
    std::string name = fmt::format("{}", StringUtils::ReadNumber<double>(text).value() + 0.0);
    if (name.find_first_of(".e") == std::string::npos) name += ".0";
    return name;
}

/// Shuffles the rows from the seed that `chaos` sets, or else from a fresh one, so that successive
/// runs draw other rows. The seed is printed, so that any draw can be made again.
void Shuffle(Database& db, uint32_t chaos) {
    const uint32_t seed = chaos != 0 ? RandomUtils::Init(chaos) : RandomUtils::InitUnpredictably();
    PrintAbove(0, " * Rows shuffled:\tseed %u (chaos = %u draws them again)\n", seed, seed);
    db.RandomizeRowOrder();
}

void RewriteDatabase(const std::string& path, void (Database::*change)(), const char* suffix) {
    const std::unique_ptr<Database> db = Database::ReadDatabase(path, {}, ItemSetType::Uint16);
    (*db.*change)();
    db->Write(path + suffix, {}, DbFileType::Kav);
}

}  // namespace

void DataTransformTH::ConvertDB() {
    DbConversion conversion(mConfig);
    conversion.Run();
    mResultsDir = conversion.GetDirectory();
}

void DataTransformTH::SwapRandomiseDB() {
    const std::string name = GetDbName();
    const auto swapsText = mConfig.Read<std::string>("numswaps", "1.0");
    const auto numCopies = mConfig.Read<uint32_t>("numdbs", 1);
    // What is wrong with the text itself is found before the database is read.
    ParseNumSwaps(swapsText, 0);
    const std::string swapsName = SwapsName(swapsText);
    const std::unique_ptr<Database> db = Retrieve(name);
    const uint64_t numSwaps = ParseNumSwaps(swapsText, db->GetNumItems());
    const std::string directory = OutputDirectory("swprnd");
    for (uint64_t number = 1; number <= numCopies; ++number) {
        PrintAbove(0, " * SwapRnd databases:\t\tdb_s%d...\n", number);
        const std::unique_ptr<Database> copy = db->Clone();
        if (numSwaps > 0) copy->SwapRandomise(numSwaps);
        copy->Write(Format("%s_n%s_s%d", name, swapsName, number), directory, DbFileType::Kav);
    }
    PrintAbove(0, " * SwapRnd databases:\t\tdone...\n");
    NoteResultsDir(directory);
}

void DataTransformTH::SplitDB() {
    const std::string name = GetDbName();
    const auto numParts = mConfig.Read<uint32_t>("numParts");
    const std::string setting = "numParts = " + mConfig.Read<std::string>("numParts");
    if (numParts == 0) throw OperationFailure("SplitDB", "numParts must be at least 1.", setting);
    const uint32_t chaos = ReadChaos(mConfig);
    const std::unique_ptr<Database> db = Retrieve(name);
    // A part holds at least one row: more parts would be empty ones, and very many would take
    // more memory than there is before anything is written.
    if (numParts > db->GetNumRows()) {
        throw OperationFailure("SplitDB",
                               Format("numParts is %u, more than the %u rows of %s.", numParts,
                                      db->GetNumRows(), name),
                               setting);
    }
    Shuffle(*db, chaos);
    const DatabaseList parts = db->Split(numParts);
    const std::string directory = OutputDirectory("split");
    for (size_t number = 0; number < parts.size(); ++number) {
        parts[number]->Write(Format("%s_%d", name, number), directory, DbFileType::Kav);
    }
    NoteResultsDir(directory);
}

void DataTransformTH::SampleDB() {
    const std::string name = GetDbName();
    const auto rate = mConfig.ReadWithin<float>("sampleRate", 0, 1);
    const uint32_t chaos = ReadChaos(mConfig);
    const std::unique_ptr<Database> db = Retrieve(name);
    if (db->GetNumRows() == 0) throw OperationFailure("SampleDB", "There are no rows.", name);
    Shuffle(*db, chaos);
    const auto last = static_cast<uint32_t>(static_cast<float>(db->GetNumRows()) * rate);
    const std::unique_ptr<Database> sample = db->Subset(0, std::min(last, db->GetNumRows() - 1));
    const std::string directory = OutputDirectory("sample");
    sample->Write(Format("%s_sample_%d", name, sample->GetNumRows()), directory, DbFileType::Kav);
    NoteResultsDir(directory);
}

void DataTransformTH::BinDB() { RewriteDatabase(GetDbName(), &Database::Bin, "[binned]"); }

void DataTransformTH::UnBinDB() { RewriteDatabase(GetDbName(), &Database::UnBin, "-unbinned"); }

}  // namespace kav
