#include "qtils/Failure.h"

#include <atomic>
#include <utility>

#include "qtils/Format.h"

namespace kav {
namespace {

std::atomic<uint64_t> sNumFailures = 0;

}  // namespace

Failure::Failure(const std::string& text, std::string context)
    : std::runtime_error(text), mContext(std::move(context)) {}

Failure OperationFailure(std::string_view operation, std::string_view message,
                         std::string context) {
    return Failure(Format("%s - %s", operation, message), std::move(context));
}

Failure NotImplemented(std::string_view operation, std::string context) {
    return OperationFailure(operation, "Not implemented.", std::move(context));
}

void NoteFailure(std::string_view context) {
    ++sNumFailures;
    if (!context.empty()) PrintErrorText(Format("kavorvex: %s\n", context));
}

int ExitStatus() { return sNumFailures > 0 ? 1 : 0; }

uint64_t NumNotedFailures() { return sNumFailures; }

}  // namespace kav
