#include "zaro/isc/IscHeader.h"

#include <limits>

#include "qtils/HeaderFields.h"
#include "qtils/StringUtils.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr uint32_t kUnknown = std::numeric_limits<uint32_t>::max();

/// A field that is there must hold its number.
template <class Number>
std::optional<Number> TakeNumberField(LineScanner& scanner, std::string_view key,
                                      const HeaderFields& fields) {
    const std::optional<std::string_view> value = scanner.TakeField(key);
    if (!value) return std::nullopt;
    return fields.Count<Number>(key, *value);
}

/// The rows are read by the type, so a type that is written must be known.
ItemSetType ReadDataType(std::string_view value, const HeaderFields& fields) {
    const ItemSetType type = ItemSet::StringToType(value);
    if (type != ItemSetType::None) return type;
    throw fields.Damaged("dType", value, "one of " + ItemSet::TypeWords());
}

/// Passes over "key=" where the line goes on. The fields after the counts come in the order in
/// which they are written, and a file of an older version ends after any of them; anything else
/// in the place of one is refused, for it and the fields after it would be lost.
bool TakeNextKey(LineScanner& scanner, std::string_view key, const HeaderFields& fields) {
    if (scanner.AtEnd()) return false;
    if (scanner.Take(Format("%s=", key))) return true;
    const std::string_view found = scanner.TakeWord();
    throw fields.Misplaced(found.substr(0, found.find('=')),
                           Format("the field %s or the end of the line", key));
}

void ReadLaterFields(LineScanner& scanner, const HeaderFields& fields, IscHeader& header) {
    // How the rows are read: a flag that is written must say it.
    if (!TakeNextKey(scanner, "sepRows", fields)) return;
    header.hasSeparateRowCounts = fields.Flag("sepRows", scanner.TakeValue());
    // An empty order is one not known, and an empty pattern type is kept as it is.
    if (!TakeNextKey(scanner, "iscOrder", fields)) return;
    header.order = ItemSetCollection::StringToIscOrderType(scanner.TakeValue());
    if (!TakeNextKey(scanner, "patType", fields)) return;
    header.patternType = scanner.TakeValue();
    // The name is the rest of the line, blanks and all; an empty one is a database not known.
    if (!TakeNextKey(scanner, "dbName", fields)) return;
    if (std::string name = StringUtils::Trim(scanner.Rest()); !name.empty()) {
        header.dbName = std::move(name);
    }
}

}  // namespace

void IscHeader::SetMinSupport(uint32_t support) {
    minSupport = support;
    if (support == 0 || support == kUnknown) minSupport.reset();
}

void IscHeader::SetMaxSetLength(uint32_t length) {
    maxSetLength = length;
    if (length == kUnknown) maxSetLength.reset();
}

std::string IscHeader::ToLine() const {
    return Format("mi: numSets=%lu minSup=%u maxLen=%u sepRows=%d iscOrder=%s patType=%s dbName=%s",
                  numSets, minSupport.value(), maxSetLength.value(), hasSeparateRowCounts ? 1 : 0,
                  ItemSetCollection::IscOrderTypeToString(order), patternType, dbName);
}

std::optional<IscHeader> IscHeader::FromLine(std::string_view line, const LineReader& reader) {
    const HeaderFields fields(reader, "ReadFileHeader");
    IscHeader header;
    // The type comes off first, because the database name before it may hold blanks.
    constexpr std::string_view kTypeKey = " dType=";
    if (const size_t typeAt = line.rfind(kTypeKey); typeAt != std::string_view::npos) {
        const std::string type = StringUtils::Trim(line.substr(typeAt + kTypeKey.size()));
        header.dataType = ReadDataType(type, fields);
        line = line.substr(0, typeAt);
    }

    LineScanner scanner(line, reader);
    if (!scanner.Take("mi:")) return std::nullopt;
    const auto count = TakeNumberField<uint64_t>(scanner, "numSets", fields);
    const auto support = TakeNumberField<uint32_t>(scanner, "minSup", fields);
    const auto length = TakeNumberField<uint32_t>(scanner, "maxLen", fields);
    if (!count || !support || !length) return std::nullopt;
    header.numSets = *count;
    header.SetMinSupport(*support);
    header.SetMaxSetLength(*length);
    ReadLaterFields(scanner, fields, header);
    return header;
}

}  // namespace kav
