#pragma once

#include <mutex>
#include <string>

namespace kav {

/// The paths that this process removes, with everything below them, when SIGINT, SIGTERM or
/// SIGHUP ends it: its scratch directories and the temporary files of results not yet in place.
/// A path is created and added, or renamed or removed and forgotten, under one `Guard`, so that an
/// interruption finds a result either whole in place or still to be removed.
class ScratchRegistry {
public:
    /// While it lives, an interruption waits. A thread that holds one may take more, so that
    /// steps that each take one can be made one step together.
    class Guard {
    public:
        Guard();

    private:
        std::lock_guard<std::recursive_mutex> mLock;
    };

    static void Add(const Guard& guard, const std::string& path);
    static void Forget(const Guard& guard, const std::string& path);

    /// From now on the three signals and SIGPIPE, unless they were ignored when the process
    /// started, remove what is added and then end the process by the same signal. They are blocked
    /// in this thread and in every thread that it starts later, and one thread of its own waits
    /// for them: call it before any other thread starts. A console that closes (standard output a
    /// pipe whose reader has gone, or a socket with both directions shut, as a Unix socket whose
    /// peer closed it) is taken for a SIGPIPE at once, before the run next prints. A TCP peer that
    /// goes away shuts only its own direction: the next print ends the run. A terminal that hangs
    /// up is left to SIGHUP.
    static void RemoveOnInterruption();

    /// What the signal does once `RemoveOnInterruption` awaits it: removes what is added and ends
    /// the process by it. Otherwise it returns. A write that fails with EPIPE calls it for SIGPIPE,
    /// which the kernel sends to the writing thread, where it stays blocked.
    static void Interrupt(int signal);
};

}  // namespace kav
