#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "qtils/Failure.h"

namespace kav::test {

/// What the action throws, as "text" or "text [context]"; "no failure" when it throws nothing.
template <class Action>
std::string FailureOf(Action action) {
    try {
        action();
    } catch (const Failure& failure) {
        const std::string& context = failure.GetContext();
        return failure.what() + (context.empty() ? "" : " [" + context + "]");
    }
    return "no failure";
}

/// While it lives, writes that take a file beyond this size fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : mSavedHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        const rlimit limit{bytes, mSaved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedHandler);
    }

private:
    void (*mSavedHandler)(int);
    rlimit mSaved{};
};

}  // namespace kav::test
