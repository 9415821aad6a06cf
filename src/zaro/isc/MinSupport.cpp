#include "zaro/isc/MinSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qtils/Config.h"
#include "qtils/Format.h"
#include "qtils/LineScanner.h"
#include "qtils/Word.h"

namespace kav {
namespace {

constexpr double kMaxSupport = std::numeric_limits<uint32_t>::max();

/// Whether the minimum support of a mode is a fraction of the transactions.
constexpr Word<bool> kModes[] = {{"percentage", true}, {"absolute", false}};

}  // namespace

MinSupport::MinSupport(double value, bool isFraction, std::string text)
    : mValue(value), mIsFraction(isFraction), mText(std::move(text)) {
    if (!(value >= 0 && value <= kMaxSupport)) {
        throw Failure("Not a minimum support: " + mText,
                      "expected a count such as 20 or a fraction such as 0.25");
    }
}

MinSupport MinSupport::FromTag(const std::string& text, const std::string& name) {
    // "?" is how a collection's own tag says that it does not know.
    const double value = text == "?" ? 0 : ParseNumber<double>(text).value_or(std::nan(""));
    const bool isFraction = text.find('.') != std::string::npos && static_cast<float>(value) <= 1;
    // A count with decimals would be mined at another support than the name says.
    const bool isCount = value == std::floor(value) && value <= kMaxSupport;
    if (!(value >= 0 && (isFraction || isCount))) {
        throw Failure(Format("Not a minimum support: '%s' in the collection name %s", text, name),
                      "expected a whole number such as 20 or a fraction up to 1 such as 0.25");
    }
    return {value, isFraction, text};
}

MinSupport MinSupport::FromConfig(const Config& config) {
    const auto value = config.Read<double>("iscminsup");
    const bool isFraction = RequireWord(kModes, config.Read<std::string>("iscminsupmode"),
                                        "iscminsupmode", "Unknown minimum support mode: ");
    return {value, isFraction, config.Read<std::string>("iscminsup")};
}

uint32_t MinSupport::GetAbsolute(uint32_t numTransactions, Rounding rounding) const {
    // A fraction is taken in single precision: the stored collections were mined that way.
    const double count =
        mIsFraction ? static_cast<float>(numTransactions) * static_cast<float>(mValue) : mValue;
    const double whole = rounding == Rounding::Up ? std::ceil(count) : std::floor(count);
    return static_cast<uint32_t>(std::clamp(whole, 1.0, kMaxSupport));
}

std::string MinSupport::ToString() const {
    if (!mIsFraction) return Format("%.0f", std::ceil(mValue));
    const std::string rounded = Format("%.02f", mValue);
    return ParseNumber<double>(rounded) == mValue ? rounded : mText;
}

}  // namespace kav
