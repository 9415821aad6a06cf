#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kav {

/// Every text failure of the workbench. `what()` is the text, shown as it is; the context says
/// which file, line, key or allowed words it is about, where the text itself does not.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& text, std::string context = {});

    const std::string& GetContext() const { return mContext; }

private:
    std::string mContext;
};

/// A failure after which the process does not go on, not even with the rest of a batch.
class FatalFault : public Failure {
public:
    using Failure::Failure;
    static constexpr int kExitStatus = 255;
};

/// The failure "operation - message".
Failure OperationFailure(std::string_view operation, std::string_view message,
                         std::string context = {});

/// The failure of an operation that a variant does not offer.
Failure NotImplemented(std::string_view operation, std::string context = {});

/// Remembers that something failed, so that the process ends with status 1 however well the rest
/// goes. A context that is not empty is printed on one line of standard error.
void NoteFailure(std::string_view context = {});

/// 1 once `NoteFailure` was called, otherwise 0.
int ExitStatus();

/// How often `NoteFailure` has been called, so that a piece of work can tell whether all of it
/// went well.
uint64_t NumNotedFailures();

}  // namespace kav
