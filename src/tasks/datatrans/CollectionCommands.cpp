/*
 * Carries out three commands on files of item set collections: writing a text collection in binary
 * form, converting one between types and orders, and merging numbered chunks into one. Every
 * command follows the same path: it reads its settings from mConfig, gets a Database through
 * ProvideDatabase, passes both to ItemSetCollection or BinaryKavIscFile, and ends by noting the
 * directory that holds the result. The commands share no state beyond the configuration, so they
 * can run in any order.
 */
#include <limits>

#include "pipeline/Databases.h"
#include "qtils/FileUtils.h"
#include "tasks/datatrans/DataTransformTH.h"
#include "zaro/Zaro.h"
#include "zaro/isc/BinaryKavIscFile.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {

void DataTransformTH::Isc2Bisc() {
    // The name is given without an extension, since both are added here: "a" is retrieved as
    // "a.isc" and written as "a.bisc".
    const auto name = mConfig.Read<std::string>("iscname");
    const std::unique_ptr<Database> db = ProvideDatabase(mConfig);
    const ItemSetCollection::Ptr collection =
        ItemSetCollection::RetrieveItemSetCollection(name + ".isc", *db, /*loadAll=*/false);
    BinaryKavIscFile().WriteItemSetCollection(*collection, Zaro::sIscReposDir + name + ".bisc");
    NoteResultsDir(Zaro::sIscReposDir);
}

void DataTransformTH::ConvertISC() {
    // Every setting, and whether the input is there, is checked before the database is read.
    const IscOrderType order = ItemSetCollection::RequireIscOrderType(
        mConfig.Read<std::string>("outiscorder"), "outiscorder", "Unknown order: ");
    const auto inType = mConfig.Read<std::string>("inIscType");
    IscFile::RequireReadType(inType, "inIscType");
    const auto outType = mConfig.Read<std::string>("outIscType");
    // Both forms of the output type are kept: outFileType tells the conversion what to write,
    // while the word itself becomes the extension of the output file.
    const IscFileType outFileType = IscFile::RequireConvertedType(outType, "outIscType");
    const auto inName = mConfig.Read<std::string>("inIscName");
    const std::string inFile = inName + "." + inType;
    const auto inDir = mConfig.Read<std::string>("inIscPath", Zaro::sIscReposDir);
    const auto outName = mConfig.Read<std::string>("outIscName");
    const auto outDir = mConfig.Read<std::string>("outIscPath", Zaro::sWorkingDir);
    const IscConversion conversion{
        .outType = outFileType,
        .order = order,
        .translate = mConfig.Read<bool>("translate"),
        .removeInput = mConfig.Read<bool>("zaporiginal"),
    };
    // Directory and file name are joined as they stand, so inIscPath must end in a separator:
    // "in/" with "a" and "isc" gives "in/a.isc".
    if (!FileUtils::FileExists(inDir + inFile)) {
        throw OperationFailure("ConvertISC", "Ey, whut?", "there is no file " + inDir + inFile);
    }
    const std::unique_ptr<Database> db =
        ProvideDatabase(GetDbName(), ReadDataType(mConfig, "uint16"));
    ItemSetCollection::ConvertIscFile(inDir, inFile, outDir, outName + "." + outType, *db,
                                      conversion);
    NoteResultsDir(outDir);
}

void DataTransformTH::MergeChunks() {
    // The chunks, and so the merged collection, are text.
    static constexpr Word<IscFileType> kMergedExtensions[] = {{"isc", IscFileType::Text}};
    const auto name = mConfig.Read<std::string>("iscname");
    const auto inDir = mConfig.Read<std::string>("inpath", Zaro::sExecDir);
    const auto outDir = mConfig.Read<std::string>("outpath", Zaro::sExecDir);
    const auto extension = mConfig.Read<std::string>("iscOutExt");
    // The result is not needed, as the table has one entry: any word but "isc" is refused, which
    // is why MergeChunks below can be told Text for both types.
    RequireWord(kMergedExtensions, extension, "iscOutExt", "Unknown collection file type: ");
    const std::string file = name + "." + extension;
    // The lower bound refuses a merge of zero chunks; the upper one is just the limit of the type.
    const auto numChunks =
        mConfig.ReadWithin<uint32_t>("numchunks", 1, std::numeric_limits<uint32_t>::max());
    const std::unique_ptr<Database> db = ProvideDatabase(mConfig);
    ItemSetCollection::MergeChunks(inDir, outDir, file, numChunks, IscFileType::Text, *db,
                                   IscFileType::Text);
    NoteResultsDir(outDir);
    PrintText("victory!\n");
}

}  // namespace kav
