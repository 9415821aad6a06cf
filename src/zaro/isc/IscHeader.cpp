#include "zaro/isc/IscHeader.h"

#include <limits>

#include "qtils/LineScanner.h"
#include "qtils/StringUtils.h"
#include "zaro/isc/ItemSetCollection.h"

namespace kav {
namespace {

constexpr uint32_t kUnknown = std::numeric_limits<uint32_t>::max();
constexpr size_t kLongestDbName = 99;  // The format has no room for more.

template <class Number>
std::optional<Number> TakeField(LineScanner& scanner, std::string_view key) {
    return scanner.Take(key) ? scanner.TakeNumber<Number>() : std::nullopt;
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
        header.dataType = ItemSet::StringToType(type.TakeWord());
        line = line.substr(0, typeAt);
    }

    LineScanner scanner(line, reader);
    if (!scanner.Take("mi:")) return std::nullopt;
    const auto count = TakeField<uint64_t>(scanner, "numSets=");
    const auto support = TakeField<uint32_t>(scanner, "minSup=");
    const auto length = TakeField<uint32_t>(scanner, "maxLen=");
    if (!count || !support || !length) return std::nullopt;
    header.numSets = *count;
    header.SetMinSupport(*support);
    header.SetMaxSetLength(*length);

    header.hasSeparateRowCounts = TakeField<int>(scanner, "sepRows=") == 1;
    if (scanner.Take("iscOrder=")) {
        header.order = ItemSetCollection::StringToIscOrderType(scanner.TakeWord());
    }
    if (scanner.Take("patType=")) header.patternType = scanner.TakeWord();
    if (scanner.Take("dbName=") && !scanner.AtEnd() && scanner.Rest().size() <= kLongestDbName) {
        header.dbName = StringUtils::Trim(scanner.Rest());
    }
    return header;
}

}  // namespace kav
