#include "zaro/isc/IscHeader.h"

#include <limits>

#include "qtils/HeaderFields.h"
#include "qtils/StringUtils.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr uint32_t kUnknown = std::numeric_limits<uint32_t>::max();
constexpr size_t kLongestDbName = 99;  // The format has no room for more.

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
    return Format("mi: numSets=%lu minSup=%d maxLen=%d sepRows=%d iscOrder=%s patType=%s dbName=%s",
                  numSets, minSupport.value(), maxSetLength.value(), hasSeparateRowCounts ? 1 : 0,
                  ItemSetCollection::IscOrderTypeToString(order), patternType, dbName);
}

std::optional<IscHeader> IscHeader::FromLine(std::string_view line, const LineReader& reader) {
    const HeaderFields fields(reader, "ReadFileHeader");
    IscHeader header;
    // The type comes off first, because the database name before it may hold blanks.
    constexpr std::string_view kTypeKey = " dType=";
    if (const size_t typeAt = line.rfind(kTypeKey); typeAt != std::string_view::npos) {
        LineScanner type(line.substr(typeAt + kTypeKey.size()), reader);
        header.dataType = ReadDataType(type.TakeValue(), fields);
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

    // How the rows are read: a flag that is written must say it.
    if (const auto flag = scanner.TakeField("sepRows")) {
        header.hasSeparateRowCounts = fields.Flag("sepRows", *flag);
    }
    // An empty order is one not known, and an empty pattern type is kept as it is.
    if (const auto order = scanner.TakeField("iscOrder")) {
        header.order = ItemSetCollection::StringToIscOrderType(*order);
    }
    if (const auto type = scanner.TakeField("patType")) header.patternType = *type;
    if (scanner.Take("dbName=") && !scanner.AtEnd() && scanner.Rest().size() <= kLongestDbName) {
        header.dbName = StringUtils::Trim(scanner.Rest());
    }
    return header;
}

}  // namespace kav
