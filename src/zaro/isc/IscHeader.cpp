#include "zaro/isc/IscHeader.h"

#include <limits>

#include "qtils/LineScanner.h"
#include "qtils/StringUtils.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr uint32_t kUnknown = std::numeric_limits<uint32_t>::max();
constexpr size_t kLongestDbName = 99;  // The format has no room for more.

/// The value of the field `key` when that field comes next: all up to the next blank, so empty when
/// the field is, and never the field after it.
std::optional<std::string_view> TakeField(LineScanner& scanner, std::string_view key) {
    if (!scanner.Take(Format("%s=", key))) return std::nullopt;
    return scanner.TakeValue();
}

Failure Damaged(const LineReader& reader, std::string_view key, std::string_view value,
                std::string_view takes) {
    const std::string shown = value.empty() ? "empty" : Format("'%s'", value);
    const std::string message =
        Format("Damaged header: the field %s is %s, but it takes %s.", key, shown, takes);
    return reader.Error(OperationFailure("ReadFileHeader", message).what());
}

/// A field that is there must hold its number.
template <class Number>
std::optional<Number> TakeNumberField(LineScanner& scanner, std::string_view key,
                                      const LineReader& reader) {
    const std::optional<std::string_view> value = TakeField(scanner, key);
    if (!value) return std::nullopt;
    if (const std::optional<Number> number = ParseNumber<Number>(*value)) return number;
    constexpr uint64_t kLargest = std::numeric_limits<Number>::max();
    const bool bounded = kLargest < std::numeric_limits<uint64_t>::max();
    throw Damaged(reader, key, *value, bounded ? Format("a count up to %lu", kLargest) : "a count");
}

/// The rows are read by the type, so a type that is written must be known.
ItemSetType ReadDataType(std::string_view value, const LineReader& reader) {
    const ItemSetType type = ItemSet::StringToType(value);
    if (type != ItemSetType::None) return type;
    throw Damaged(reader, "dType", value, "one of " + ItemSet::TypeWords());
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
    IscHeader header;
    // The type comes off first, because the database name before it may hold blanks.
    constexpr std::string_view kTypeKey = " dType=";
    if (const size_t typeAt = line.rfind(kTypeKey); typeAt != std::string_view::npos) {
        LineScanner type(line.substr(typeAt + kTypeKey.size()), reader);
        header.dataType = ReadDataType(type.TakeValue(), reader);
        line = line.substr(0, typeAt);
    }

    LineScanner scanner(line, reader);
    if (!scanner.Take("mi:")) return std::nullopt;
    const auto count = TakeNumberField<uint64_t>(scanner, "numSets", reader);
    const auto support = TakeNumberField<uint32_t>(scanner, "minSup", reader);
    const auto length = TakeNumberField<uint32_t>(scanner, "maxLen", reader);
    if (!count || !support || !length) return std::nullopt;
    header.numSets = *count;
    header.SetMinSupport(*support);
    header.SetMaxSetLength(*length);

    // How the rows are read: a flag that is written must say it.
    if (const auto flag = TakeField(scanner, "sepRows")) {
        if (*flag != "0" && *flag != "1") throw Damaged(reader, "sepRows", *flag, "0 or 1");
        header.hasSeparateRowCounts = *flag == "1";
    }
    // An empty order is one not known, and an empty pattern type is kept as it is.
    if (const auto order = TakeField(scanner, "iscOrder")) {
        header.order = ItemSetCollection::StringToIscOrderType(*order);
    }
    if (const auto type = TakeField(scanner, "patType")) header.patternType = *type;
    if (scanner.Take("dbName=") && !scanner.AtEnd() && scanner.Rest().size() <= kLongestDbName) {
        header.dbName = StringUtils::Trim(scanner.Rest());
    }
    return header;
}

}  // namespace kav
