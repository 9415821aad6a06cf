#include "qtils/ScratchRegistry.h"

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

/// Set once, before any other thread starts.
sigset_t sAwaited;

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

void AwaitInterruption(sigset_t signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    ScratchRegistry::Interrupt(signal);
}

/// What standard output reports once its reader has gone while the run goes on, or nothing where
/// it is not watched. A pipe reports an error. A socket reports a hang-up once both of its
/// directions are shut, as when its peer has closed, or an error once the peer has reset it; one
/// that never had a peer reports a hang-up from the start, and is left to its writes. A terminal
/// reports an error too when it hangs up, which SIGHUP tells, or nothing when the run ignores
/// hangups to outlive its terminal.
short ClosedConsoleEvents() {
    struct stat console {};
    if (fstat(STDOUT_FILENO, &console) != 0) return 0;
    if (S_ISFIFO(console.st_mode)) return POLLERR;
    if (!S_ISSOCK(console.st_mode)) return 0;
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    const bool connected =
        getpeername(STDOUT_FILENO, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
    return connected ? POLLERR | POLLHUP : POLLERR;
}

/// Waits for standard output to report that nobody reads it: a run piped into `head` or a pager
/// that the user quit would otherwise go on until it next prints, making scratch meanwhile.
void AwaitClosedConsole(short closed) {
    // Asking for no event reports only an error or a hang-up, and never a file that is ready.
    pollfd console{.fd = STDOUT_FILENO, .events = 0, .revents = 0};
    while (poll(&console, 1, -1) < 0 && errno == EINTR) {
    }
    if ((console.revents & closed) != 0) ScratchRegistry::Interrupt(SIGPIPE);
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
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // A process started to ignore a hangup, or in the background, goes on doing so.
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            awaited = sigaddset(&signals, signal) == 0;
        }
    }
    if (!awaited || pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    sAwaited = signals;
    try {
        std::thread(AwaitInterruption, signals).detach();
    } catch (const std::system_error&) {
        sigemptyset(&sAwaited);
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);  // The signals end the process as before.
        return;
    }
    if (const short closed = ClosedConsoleEvents();
        closed != 0 && sigismember(&signals, SIGPIPE) == 1) {
        try {
            std::thread(AwaitClosedConsole, closed).detach();
        } catch (const std::system_error&) {
            // The next write to the closed console ends the run instead.
        }
    }
}

void ScratchRegistry::Interrupt(int signal) {
    if (sigismember(&sAwaited, signal) != 1) return;
    const Guard guard;  // Held to the end: nothing is added or renamed anymore.
    RemoveAll(guard);
    EndBy(signal);
}

}  // namespace kav
