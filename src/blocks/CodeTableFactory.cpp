// From a name to a code table.

#include "blocks/dwisk/codetable/CodeTable.h"
#include "blocks/dwisk/codetable/coverfull/CFCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CCCPCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CCPCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CPAOCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CPCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CPOCodeTable.h"
#include "blocks/dwisk/codetable/coverpartial/CPROCodeTable.h"
#include "blocks/zeva/codetable/CCCPUCodeTable.h"
#include "blocks/zeva/codetable/CCPUCodeTable.h"
#include "blocks/zeva/codetable/CPUOCodeTable.h"
#include "qtils/FileUtils.h"
#include "qtils/Format.h"
#include "qtils/Word.h"
#include "qtils/logger/Logger.h"
#include "zaro/db/Database.h"

namespace kav {
namespace {

using TablePtr = std::unique_ptr<CodeTable>;

struct Maker {
    TablePtr (*make)(const std::string& name, ItemSetType type);
    bool takesOptions = false;  ///< Whether more words may follow the name.
};

template <class Table>
constexpr Maker kPlain{
    [](const std::string&, ItemSetType) -> TablePtr { return std::make_unique<Table>(); }};

/// A table that reads its order and options from the whole name.
template <class Table>
constexpr Maker kWithOptions{
    [](const std::string& name, ItemSetType) -> TablePtr { return std::make_unique<Table>(name); },
    true};

/// A table that is a template over the representation; there is none for an unknown one.
template <template <ItemSetType> class Table>
constexpr Maker kPerType{[](const std::string&, ItemSetType type) -> TablePtr {
    if (type == ItemSetType::None) return nullptr;
    return VisitType(
        type, []<ItemSetType T>(TypeTag<T>) -> TablePtr { return std::make_unique<Table<T>>(); });
}};

constexpr Word<Maker> kTables[] = {
    {"coverfull", kPlain<CFCodeTable>},
    {"coverpartial", kPerType<CCCPCodeTable>},
    {"cccoverpartial", kPerType<CCCPCodeTable>},
    {"cccoverpartial-usg", kPerType<CCCPUCodeTable>},
    {"ccoverpartial", kPlain<CCPCodeTable>},
    {"ccoverpartial-usg", kPlain<CCPUCodeTable>},
    {"coverpartial-basic", kPlain<CPCodeTable>},
    {"coverpartial-orderly", kWithOptions<CPOCodeTable>},
    {"coverpartial-alt-orderly", kWithOptions<CPAOCodeTable>},
    {"coverpartial-usg-orderly", kWithOptions<CPUOCodeTable>},
    {"coverpartial-reorderly", kWithOptions<CPROCodeTable>},
};

}  // namespace

TablePtr CodeTable::Create(const std::string& typeName, ItemSetType type) {
    for (const auto& [name, maker] : kTables) {
        const bool matches = maker.takesOptions ? typeName.starts_with(name) : typeName == name;
        if (!matches) continue;
        TablePtr table = maker.make(typeName, type);
        if (table) table->givenName = typeName;
        return table;
    }
    throw OperationFailure("Create", " - Unable to create codetable for type " + typeName,
                           AllowedWords(kTables, "code table", typeName));
}

TablePtr CodeTable::CreateCTForClassification(const std::string& typeName, ItemSetType) {
    if (typeName.find(CPROCodeTable::GetConfigBaseName()) != std::string::npos) {
        return std::make_unique<CPROCodeTable>(typeName);
    }
    return std::make_unique<CFCodeTable>();
}

TablePtr CodeTable::LoadCodeTable(const std::string& path, Database& db,
                                  const std::string& typeName) {
    // A directory or an unreadable file is there: the reader says what is wrong with it.
    if (!FileUtils::Exists(path)) return nullptr;
    Logger::EnterLevel();
    Print("Loading CT: %s\n", path);
    Logger::LeaveLevel();

    TablePtr table = Create(typeName, db.GetDataType());
    if (!table) throw Failure("Wrong ItemSetType.");
    db.FillAlphabetGaps();
    // Measured in full, as a table that starts with the standard code table is.
    table->UseThisStuff(db, db.GetDataType(), CTInitType::Standard);
    table->ReadFromDisk(path);
    return table;
}

}  // namespace kav
