#include "qtils/ScratchRegistry.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace kav {
namespace {

struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::string> paths;
};

/// Never destroyed: a signal may come while the process exits.
Registry& TheRegistry() {
    static Registry* const sRegistry = new Registry;
    return *sRegistry;
}

void RemoveAll(const ScratchRegistry::Guard&) {
    for (const std::string& path : TheRegistry().paths) {
        std::error_code error;
        // Another thread may still be renaming or opening a file in a scratch directory.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (std::filesystem::remove_all(path, error); !error) break;
        }
    }
}

/// Ends the process by the signal itself: a shell, make or a scheduler stops a loop of runs only
/// when its child died by the signal, and takes a child that exits with 128 plus the signal to have
/// handled it.
[[noreturn]] void EndBy(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    if (sigaction(signal, &action, nullptr) == 0 &&
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr) == 0) {
        raise(signal);
    }
    _exit(128 + signal);
}

[[noreturn]] void AwaitInterruption(sigset_t signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    const ScratchRegistry::Guard guard;  // Held to the end: nothing is added or renamed anymore.
    RemoveAll(guard);
    EndBy(signal);
}

}  // namespace

ScratchRegistry::Guard::Guard() : mLock(TheRegistry().mutex) {}

void ScratchRegistry::Add(const Guard&, const std::string& path) {
    TheRegistry().paths.push_back(path);
}

void ScratchRegistry::Forget(const Guard&, const std::string& path) {
    std::vector<std::string>& paths = TheRegistry().paths;
    if (const auto found = std::ranges::find(paths, path); found != paths.end()) paths.erase(found);
}

void ScratchRegistry::RemoveOnInterruption() {
    sigset_t signals;
    sigemptyset(&signals);
    bool awaited = false;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A process started to ignore a hangup, or in the background, goes on doing so.
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            awaited = sigaddset(&signals, signal) == 0;
        }
    }
    if (!awaited || pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    try {
        std::thread(AwaitInterruption, signals).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);  // The signals end the process as before.
    }
}

}  // namespace kav
