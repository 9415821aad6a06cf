/*
 * Builds the failures for refused header fields with the path and line of the reader; `Damaged`
 * and `Misplaced` return theirs for the caller to throw, while `Flag` throws by itself.
 */
#include "qtils/HeaderFields.h"

namespace kav {

Failure HeaderFields::Damaged(std::string_view key, std::string_view value,
                              std::string_view takes) const {
    // Only a value that is there gets quotes, so a field that holds the word empty shows as
    // 'empty' and stays distinct from one without a value.
    const std::string shown = value.empty() ? "empty" : Format("'%s'", value);
    return Refusal(
        Format("Damaged header: the field %s is %s, but it takes %s.", key, shown, takes));
}

Failure HeaderFields::Misplaced(std::string_view found, std::string_view expected) const {
    return Refusal(Format("Damaged header: the field %s comes where %s belongs.", found, expected));
}

bool HeaderFields::Flag(std::string_view key, std::string_view value) const {
    if (value != "0" && value != "1") throw Damaged(key, value, "0 or 1");
    return value == "1";
}

Failure HeaderFields::Refusal(const std::string& message) const {
    if (mOperation.empty()) return mReader.Error(message);
    return mReader.Error(OperationFailure(mOperation, message).what());
}

}  // namespace kav
